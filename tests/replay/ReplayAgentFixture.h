/*
 * Base fixture for replay agent tests. SetUp enables every output level, puts settings and the log
 * folder in a temporary folder, installs the fake host, attaches the document and enables the
 * process-wide agent. TearDown disables listeners and restores each part of the agent it touched,
 * so the next test starts from the same state.
 */
#pragma once

#include "config/IniSettings.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "replay/FakeReplayHost.h"
#include "replay/LogListener.h"
#include "replay/NodeListener.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayOutputFixture.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>

// The replay agent enabled (mode NONE) on a Go document, with settings in a
// temporary folder, every level of the replay output recorded, and a fake
// host. Everything process-wide is put back afterwards.
class ReplayAgentFixture : public ReplayOutputFixture {
protected:
    void SetUp() override
    {
        ReplayOutputFixture::SetUp();
        for (int level = job_level::kLevelError; level < job_level::kLevelCount; ++level)
            job_level::replayOutput().setLevelEnabled(level, true);
        settings = std::make_unique<IniSettings>(folder.path() / "ini");
        job_level::setReplayHost(&host);
        job_level::ReplayAgent& agent = job_level::replayAgent();
        agent.database().setLogFolder(folder.path() / "log");
        agent.setDocument(&document);
        // A fatal failure here stops the test before its body runs.
        ASSERT_TRUE(agent.enable());
    }
    void TearDown() override
    {
        job_level::ReplayAgent& agent = job_level::replayAgent();
        if (job_level::LogListener* listener = job_level::LogListener::current())
            listener->disable();
        // The loop ends only because disable() takes each listener out of nodeListeners().
        while (!job_level::nodeListeners().empty())
            job_level::nodeListeners().front()->disable();
        agent.reset();
        agent.setRunActive(false);
        agent.disable();
        agent.setDatabasePath({});
        // Puts the log folder back to the relative "log" in place of the temporary one.
        agent.database().setLogFolder("log");
        agent.setDocument(nullptr);
        agent.setNodeInformationSource({});
        agent.setLastNewNode(nullptr);
        agent.jobOperationAgent().setTarget(nullptr);
        agent.middlewareEventAgent().setTarget(nullptr);
        job_level::setReplayHost(nullptr);
        settings.reset();
        ReplayOutputFixture::TearDown();
    }

    // Reads the record into the document.
    void openRecord(const std::string& sgf)
    {
        folder.write("record.sgf", sgf);
        ASSERT_TRUE(document.openDocument(folder.path() / "record.sgf"));
    }

    TempFolder folder;
    std::unique_ptr<IniSettings> settings;
    FakeReplayHost host;
    GoSgfParser parser;
    GoSgfSerializer serializer;
    // Declared after parser and serializer, which it refers to, so those are constructed first.
    GoEditorDoc document {parser, serializer};
};
