#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// A subcommand of editor-cli: gets the arguments after its name, writes its
// results to out and its complaints to err, and returns the exit code.
using CliCommand = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int runInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runSplitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// find [--and|--or] FILE EXPR: the path of every node whose comment holds the
// keywords (or, for ":" and an expression, that matches it), then the count.
int runFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// count [--and|--or] FILE EXPR: the number of those nodes.
int runCountCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// run FILE --node PATH --db ... --engine PROGRAM: a job-level search from a
// node of the record with local workers; writes the grown record.
int runRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// replay LOG [--until EXPR] [--out FILE]: plays a logged run back without
// workers, up to the end of the log or the first new node that matches,
// and writes the tree it rebuilt.
int runReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
