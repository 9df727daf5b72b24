#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor::testing {

// A generator made of functions: step(engine, call) runs on every Generate call
// (counted from 1); finish runs on every Finish.
class ScriptedGenerator : public ReportGenerator {
public:
    using Step = std::function<void(ReportEngine&, int)>;
    ScriptedGenerator(Step step, std::function<void()> finish)
        : step_(std::move(step)), finish_(std::move(finish)) {}
    void Generate(ReportEngine& engine) override { step_(engine, ++calls_); }
    void Finish(ReportEngine&) override {
        if (finish_) finish_();
    }

private:
    Step step_;
    std::function<void()> finish_;
    int calls_ = 0;
};

// A heading set 1 of the given lines, then the lines, all in the first call.
inline ScriptedGenerator::Step WholeReport(std::vector<std::string> heading, std::vector<std::string> lines) {
    return [heading, lines](ReportEngine& engine, int) {
        engine.BuildHeading(heading);
        for (const std::string& line : lines) engine.AppendReportLine(line);
        engine.SetGenerationDone();
    };
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportTest : public ::testing::Test {
protected:
    static constexpr int kMode = 1;

    // Makes step the report, as mode 1 with width 85.
    void UseGenerator(ScriptedGenerator::Step step, std::function<void()> finish = {}) {
        report = {kMode, 85, [step, finish] { return std::make_unique<ScriptedGenerator>(step, finish); }};
        ReportDimensions(session, report);
    }

    std::unique_ptr<ReportEngine> OpenedEngine() {
        auto engine = std::make_unique<ReportEngine>(session, platform, report);
        EXPECT_TRUE(engine->OpenReport());
        return engine;
    }

    std::vector<std::string> ReadAll(ReportEngine& engine) {
        std::vector<std::string> lines;
        std::string text;
        while (!engine.AtEnd() && engine.ReadNextLine(text)) lines.push_back(text);
        return lines;
    }

    SessionState session;
    RecordingPlatform platform;
    PreparedReport report;
};

// A scratch directory removed with everything in it at the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string name = (std::filesystem::temp_directory_path() / "kaltor-test-XXXXXX").string();
        path_ = ::mkdtemp(name.data()) != nullptr ? std::filesystem::path(name) : std::filesystem::path();
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kaltor::testing
