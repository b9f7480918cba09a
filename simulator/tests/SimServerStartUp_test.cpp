#include "simulator/core/SimServerStartUp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/tests/Fixtures.h"
#include "common/tests/ScratchFolder.h"

namespace simulator {

namespace {

using Outcome = SimServerArguments::Outcome;

TEST(SimServerArgumentsTest, EveryOptionOnEveryPlatform) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        Outcome outcome;
        std::string name;
        std::string scenario;
        std::uint32_t interfaceVersion;
        Answering answering;
    };
    // The interface version a default SimulatorVersions holds, expected whenever
    // --interface-version is absent.
    const std::uint32_t usual = SimulatorVersions{}.interfaceVersion;
    // With no arguments the name is UIPCMAIN and answering is normal, and --class and --name set
    // the same name field. The interface version is always read as hexadecimal, so "19980004"
    // gives 0x19980004, with or without a 0x prefix. Options may come in any order, and --help
    // keeps the default options.
    const Case cases[] = {
        {"none", {}, Outcome::Serve, "UIPCMAIN", "", usual, Answering::Normally},
        {"the network client's class",
         {"--class", "FS98MAIN"},
         Outcome::Serve,
         "FS98MAIN",
         "",
         usual,
         Answering::Normally},
        {"a test's own name",
         {"--name", "velmara-test-7"},
         Outcome::Serve,
         "velmara-test-7",
         "",
         usual,
         Answering::Normally},
        {"a scenario",
         {"--scenario", "flights/a b.txt"},
         Outcome::Serve,
         "UIPCMAIN",
         "flights/a b.txt",
         usual,
         Answering::Normally},
        {"interface version in hexadecimal",
         {"--interface-version", "19980004"},
         Outcome::Serve,
         "UIPCMAIN",
         "",
         0x19980004,
         Answering::Normally},
        {"interface version with 0x",
         {"--interface-version", "0xFFFFFFFF"},
         Outcome::Serve,
         "UIPCMAIN",
         "",
         0xFFFFFFFF,
         Answering::Normally},
        {"never answering",
         {"--no-answer"},
         Outcome::Serve,
         "UIPCMAIN",
         "",
         usual,
         Answering::Never},
        {"answering zero",
         {"--answer-zero"},
         Outcome::Serve,
         "UIPCMAIN",
         "",
         usual,
         Answering::Zero},
        {"all together",
         {"--answer-zero", "--scenario", "s.txt", "--class", "FS98MAIN", "--interface-version",
          "1"},
         Outcome::Serve,
         "FS98MAIN",
         "s.txt",
         1,
         Answering::Zero},
        {"help", {"--help"}, Outcome::Help, "UIPCMAIN", "", usual, Answering::Normally},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SimServerArguments parsed = ParseSimServerArguments(c.arguments);
        EXPECT_EQ(parsed.outcome, c.outcome);
        // A run that serves or asks for help leaves the problem text empty.
        EXPECT_EQ(parsed.problem, "");
        EXPECT_EQ(parsed.options.name, c.name);
        EXPECT_EQ(parsed.options.scenarioPath, c.scenario);
        EXPECT_EQ(parsed.options.versions.interfaceVersion, c.interfaceVersion);
        EXPECT_EQ(parsed.options.answering, c.answering);
    }
}

TEST(SimServerArgumentsTest, AWrongArgumentIsNamed) {
    // A bare word such as FS98MAIN counts as an unknown option, and an option left at the end
    // without its value is named. "100000000" has nine hex digits, more than 32 bits hold.
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } cases[] = {
        {{"--port", "80"}, "unknown option \"--port\""},
        {{"FS98MAIN"}, "unknown option \"FS98MAIN\""},
        {{"--class"}, "--class needs a value"},
        {{"--scenario", "s.txt", "--name"}, "--name needs a value"},
        {{"--interface-version", "1998000G"},
         "--interface-version takes a hexadecimal number, not \"1998000G\""},
        {{"--interface-version", ""}, "--interface-version takes a hexadecimal number, not \"\""},
        {{"--interface-version", "100000000"},
         "--interface-version takes a hexadecimal number, not \"100000000\""},
        {{"--no-answer", "--answer-zero"}, "--no-answer and --answer-zero exclude each other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const SimServerArguments parsed = ParseSimServerArguments(c.arguments);
        EXPECT_EQ(parsed.outcome, Outcome::Wrong);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

TEST(SimServerArgumentsTest, TheUsageTellsEveryOption) {
    for (const char* option : {"--class", "--name", "--scenario", "--interface-version",
                               "--no-answer", "--answer-zero", "--help"}) {
        // Only checks that each option's spelling appears somewhere in the usage text.
        EXPECT_NE(std::string(kSimServerUsage).find(option), std::string::npos) << option;
    }
}

TEST(SimServerStartTest, ServesTheScenarioOrEndsWithTheExitCode) {
    common::ScratchFolder folder;
    const std::string bad = folder.File("bad.txt");
    // The temporary stream closes at the end of this statement, so the file holds the bad step
    // before StartSimServer reads it.
    std::ofstream(bad) << "0 fly\n";

    const SimServerStart start = StartSimServer(
        {"--scenario", common::FixturePath("three_waypoint_flight.txt"), "--answer-zero"});
    // A good start returns a state with the fixture's steps loaded, together with the options it
    // was built from.
    ASSERT_TRUE(start.state);
    EXPECT_EQ(start.options.answering, Answering::Zero);
    EXPECT_GT(start.state->StepsLeft(), 0u);

    // Help ends with code 0. A wrong option, a scenario with an unreadable step and a missing
    // scenario file all end with 2, and none of them builds a state.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } ends[] = {
        {{"--help"}, 0},
        {{"--bogus"}, 2},
        {{"--scenario", bad}, 2},
        {{"--scenario", folder.File("missing.txt")}, 2},
    };
    for (const auto& e : ends) {
        // The last argument is enough to tell the cases apart in a failure.
        SCOPED_TRACE(e.arguments.back());
        const SimServerStart ended = StartSimServer(e.arguments);
        EXPECT_FALSE(ended.state);
        EXPECT_EQ(ended.exitCode, e.exitCode);
    }
}

}  // namespace

}  // namespace simulator
