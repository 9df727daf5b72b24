#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"
#include "tempdir.h"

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

// Sets an environment variable (nullptr: unsets it) for the length of a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A file size limit for the length of a scope (SIGXFSZ ignored, so that a write past
// it fails with EFBIG as on a full disk): the spool's writes fail part way.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction_);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }
    bool Ok() const { return ok_; }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
    bool ok_ = false;
};

// Lines enough to pass any small limit: heading "H", then "line N" padded to 80.
inline ScriptedGenerator::Step LongReport(int lines) {
    return [lines](ReportEngine& engine, int) {
        engine.BuildHeading({"H"});
        for (int i = 1; i <= lines; ++i) {
            std::string line = "line " + std::to_string(i);
            line.resize(80, '.');
            engine.AppendReportLine(line);
        }
        engine.SetGenerationDone();
    };
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kaltor::testing
