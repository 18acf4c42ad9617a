/*
 * Tests ReplayEvent delivery between listeners and the host set through setReplayHost. A listener
 * enters a global registry when it is constructed and leaves it when destroyed; each change
 * refreshes the host's list. Listeners subscribe to low-byte values of event codes, and raise
 * hands a record to the subscribers of its code's low byte in the order they subscribed. Listeners
 * may subscribe, unsubscribe or be destroyed during delivery: removed listeners are skipped, and
 * listeners that are added hear only later events.
 */
#include "replay/ReplayEvent.h"

#include "replay/DemoListeners.h"
#include "replay/FakeReplayHost.h"
#include "replay/ReplayAgent.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace job_level;

namespace {

// Writes its name into a shared journal and runs an optional action.
class JournalListener : public ReplayEvent::Listener {
public:
    // Keeps a reference to the journal, so the journal must outlive the listener; in these tests
    // the fixture owns it.
    JournalListener(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name))
        , journal_(journal)
    {
    }
    // Writes "name:code" with the code in decimal, then runs the action, which tests use to change
    // subscriptions during delivery.
    void onEvent(const ReplayEventRecord& record) override
    {
        journal_.push_back(name_ + ":" + std::to_string(record.code));
        if (action)
            action();
    }
    std::string getName() const override { return name_; }

    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

ReplayEventRecord eventWith(std::uint32_t code)
{
    ReplayEventRecord record;
    record.code = code;
    return record;
}

class ReplayEventTest : public ::testing::Test {
protected:
    // Installing the fake host before any listener exists captures registry refreshes and
    // messages. It is cleared after each test.
    void SetUp() override { setReplayHost(&host); }
    void TearDown() override { setReplayHost(nullptr); }

    FakeReplayHost host;
    std::vector<std::string> journal;
};

TEST_F(ReplayEventTest, DeliversToSubscribersOfTheLowByteInSubscriptionOrder)
{
    JournalListener a("a", journal);
    JournalListener b("b", journal);
    JournalListener c("c", journal);
    // 0x4114 has low byte 0x14, so b and then a hear it, printed as 16660. Subscribing a twice
    // leaves one subscription and one delivery. 0x4194 has low byte 0x94, which no one subscribed
    // to.
    ReplayEvent::subscribe(b, 0x14);
    ReplayEvent::subscribe(a, 0x14);
    ReplayEvent::subscribe(a, 0x14);
    ReplayEvent::subscribe(c, 0x15);
    ReplayEvent::raise(eventWith(0x4114));
    ReplayEvent::raise(eventWith(0x4194));
    EXPECT_EQ(journal, (std::vector<std::string> {"b:16660", "a:16660"}));
    EXPECT_EQ(a.subscriptions().size(), 1u);
}

TEST_F(ReplayEventTest, EnabledWhileSubscribedAndTheHostListFollows)
{
    int before = host.listRefreshes;
    // Construction alone refreshes the host list once, but the listener stays disabled until it
    // subscribes.
    auto listener = std::make_shared<JournalListener>("x", journal);
    EXPECT_EQ(host.listRefreshes, before + 1) << "entering the registry";
    EXPECT_FALSE(listener->enabled());
    // enable subscribes to all 256 low-byte values, yet the list is refreshed only once.
    listener->enable();
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(listener->subscriptions().size(), 256u);
    EXPECT_EQ(host.listRefreshes, before + 2) << "only the first subscription refreshes";
    listener->disable();
    EXPECT_FALSE(listener->enabled());
    EXPECT_EQ(host.listRefreshes, before + 3);
    const auto& registry = ReplayEvent::listeners();
    EXPECT_NE(std::find(registry.begin(), registry.end(), listener.get()), registry.end());
    listener.reset();
    EXPECT_EQ(std::find(registry.begin(), registry.end(), listener.get()), registry.end());
}

TEST_F(ReplayEventTest, AListenerMayRemoveItselfOrAnotherDuringDelivery)
{
    auto first = std::make_shared<JournalListener>("first", journal);
    auto second = std::make_shared<JournalListener>("second", journal);
    auto third = std::make_shared<JournalListener>("third", journal);
    for (auto* listener : {first.get(), second.get(), third.get()})
        ReplayEvent::subscribe(*listener, 0x22);
    // first destroys itself (its last owner) and the second listener; the
    // second is skipped, the third still hears the event.
    first->action = [&] {
        second.reset();
        first.reset();
    };
    // 0x22 prints as 34.
    ReplayEvent::raise(eventWith(0x22));
    EXPECT_EQ(journal, (std::vector<std::string> {"first:34", "third:34"}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(ReplayEventTest, ListenersAddedDuringDeliveryHearTheNextEvent)
{
    JournalListener late("late", journal);
    JournalListener early("early", journal);
    ReplayEvent::subscribe(early, 0x22);
    // late subscribes during the first delivery and first hears the second event.
    early.action = [&] { ReplayEvent::subscribe(late, 0x22); };
    ReplayEvent::raise(eventWith(0x22));
    early.action = nullptr;
    ReplayEvent::raise(eventWith(0x22));
    EXPECT_EQ(journal, (std::vector<std::string> {"early:34", "early:34", "late:34"}));
}

TEST_F(ReplayEventTest, UnsubscribingAnotherDuringDeliverySkipsIt)
{
    JournalListener a("a", journal);
    JournalListener b("b", journal);
    ReplayEvent::subscribe(a, 0x1C);
    ReplayEvent::subscribe(b, 0x1C);
    // b is unsubscribed after delivery started but before its turn, so it is skipped.
    a.action = [&] { b.disable(); };
    ReplayEvent::raise(eventWith(0x1C));
    EXPECT_EQ(journal, (std::vector<std::string> {"a:28"}));
}

TEST_F(ReplayEventTest, BaseNameAndConfiguration)
{
    struct Plain : ReplayEvent::Listener {
        void onEvent(const ReplayEventRecord&) override { }
    } plain;
    // The base name is the class name, "@", and the object's address in decimal.
    EXPECT_EQ(
        plain.getName(), "ReplayEvent::Listener@" + std::to_string(reinterpret_cast<std::uintptr_t>(&plain)));
    // The base configure only shows a warning through the host, with the listener's name as the
    // caption.
    plain.configure();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, plain.getName());
    EXPECT_EQ(host.messages[0].text, "Configuration is unavailable for this listener!");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
}

TEST_F(ReplayEventTest, DemoListenersShowTheirEventsDuringAReplayOnly)
{
    // Creating the agent registers the demo listeners, which are found by name and start disabled.
    replayAgent();
    const auto& registry = ReplayEvent::listeners();
    auto find = [&](const std::string& name) -> ReplayEvent::Listener* {
        for (ReplayEvent::Listener* listener : registry) {
            if (listener->getName() == name)
                return listener;
        }
        return nullptr;
    };
    ReplayEvent::Listener* submit = find("[Demo] SubmitJob Listener");
    ReplayEvent::Listener* onMessage = find("[Demo] OnMessage-Before Listener");
    ASSERT_TRUE(submit && onMessage);
    EXPECT_FALSE(submit->enabled());
    submit->enable();
    onMessage->enable();
    // 0x4115 and 0x4114 give the "Demo-Before" and "Demo-After" messages, and 0x1207 gives the
    // "Demo" message. The three messages appear in the order raised, each with the event name and
    // the record text.
    ReplayEventRecord record = eventWith(0x4115);
    record.text = "-mode jlmcts";
    ReplayEvent::raise(record);
    record.code = 0x4114;
    ReplayEvent::raise(record);
    record.code = 0x4194; // live: not subscribed
    ReplayEvent::raise(record);
    record.code = 0x1207;
    record.text = "B[DC] WR[0.5]";
    ReplayEvent::raise(record);
    submit->disable();
    onMessage->disable();
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].caption, "Demo-Before");
    EXPECT_EQ(host.messages[0].text, "SubmitJobEvent\n-mode jlmcts");
    EXPECT_EQ(host.messages[1].caption, "Demo-After");
    EXPECT_EQ(host.messages[2].caption, "Demo");
    EXPECT_EQ(host.messages[2].text, "BeforeOnMessageEvent\nB[DC] WR[0.5]");
}

} // namespace
