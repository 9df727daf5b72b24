// The version check shared by the Version Checker window and kaltor-cli: which
// password goes with which account, and what each answer of the transport means.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "shell/inifile.h"
#include "supplier/versioncheck.h"
#include "supplier/versionsettings.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

class RecordingFetcher : public FileFetcher {
public:
    std::vector<FetchRequest> requests;
    FetchResult result{true, "KL(16.00)", {}};
    FetchResult Fetch(const FetchRequest& request) override {
        requests.push_back(request);
        return result;
    }
};

class VersionCheckTest : public ::testing::Test {
protected:
    VersionCheckTest() {
        std::random_device seed;
        std::ostringstream name;
        name << "kaltor-versioncheck-" << std::hex << seed() << seed();
        dir_ = fs::temp_directory_path() / name.str();
        fs::create_directories(dir_);
    }
    ~VersionCheckTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    VersionSource Source(const std::string& section) {
        std::ofstream(dir_ / "QUOREL.INI", std::ios::binary) << "[VersionCheck]\n" << section;
        return ReadVersionSource(IniFile(dir_ / "QUOREL.INI"));
    }
    fs::path PasswordFile(const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        const fs::path path = dir_ / "netrc";
        std::ofstream(path, std::ios::binary) << text;
        fs::permissions(path, perms);
        return path;
    }
    VersionCheck Check(const VersionSource& source, const fs::path& passwordFile) {
        return CheckVersion(fetcher_, source, passwordFile, "16.00", "DKL");
    }
    fs::path dir_;
    RecordingFetcher fetcher_;
};

// An anonymous login has no secret: no password is read for it, whatever the password
// file holds, so nothing from that file can go over plain FTP. A named account takes its
// own entry, which the transport then sends only over an encrypted connection.
TEST_F(VersionCheckTest, PasswordOnlyForANamedAccount) {
    struct Case {
        const char* section;
        const char* username;
        const char* password;
        bool namedAccount;  // its login goes only over an encrypted connection
    };
    const Case cases[] = {
        {"Server=ftp://h\n", "", "", false},
        {"Server=ftp://h\nAccount=anonymous\n", "anonymous", "", false},
        {"Server=ftps://h\nAccount=Anonymous\n", "Anonymous", "", false},
        {"Server=ftp://h\nAccount=FTP\n", "FTP", "", false},
        {"Server=ftp://h\nAccount=kaltor\n", "kaltor", "Pa55word", true},
        {"Server=ftps://h\nAccount=kaltor\n", "kaltor", "Pa55word", true},
        // No entry: no password, but the account's name is still a login, not anonymous.
        {"Server=ftp://h\nAccount=nobody\n", "nobody", "", true},
        // Over SSH "ftp" is an account like any other.
        {"Server=sftp://h\nAccount=ftp\n", "ftp", "sshsecret", true},
    };
    const fs::path netrc = PasswordFile(
        "machine h login kaltor password Pa55word\n"
        "machine h login anonymous password me@example.com\n"
        "machine h login ftp password sshsecret\n"
        "default login anonymous password guest\n");
    for (const Case& c : cases) {
        fetcher_.requests.clear();
        const VersionCheck check = Check(Source(c.section), netrc);
        EXPECT_EQ(check.status, VersionCheckStatus::Current) << c.section;
        ASSERT_EQ(fetcher_.requests.size(), 1u) << c.section;
        EXPECT_EQ(fetcher_.requests[0].username, c.username) << c.section;
        EXPECT_EQ(fetcher_.requests[0].password, c.password) << c.section;
        EXPECT_EQ(fetcher_.requests[0].namedAccount, c.namedAccount) << c.section;
    }
}

TEST_F(VersionCheckTest, RequestCarriesTheSettings) {
    const VersionSource source = Source(
        "Server=ftps://files.quorel.example\nPort=990\nAccount=kaltor\nFolder=updates\nTimeout=3\n"
        "CaFile=~/quorel-ca.pem\n");
    Check(source, PasswordFile("machine files.quorel.example login kaltor password Pa55word\n"));
    ASSERT_EQ(fetcher_.requests.size(), 1u);
    const FetchRequest& r = fetcher_.requests[0];
    EXPECT_EQ(r.scheme, TransferScheme::Ftps);
    EXPECT_EQ(r.url, "ftp://files.quorel.example:990/updates/version.txt");
    EXPECT_EQ(r.caFile, "~/quorel-ca.pem");
    EXPECT_EQ(r.connectTimeoutSeconds, 3);
    EXPECT_EQ(r.totalTimeoutSeconds, 3);
}

// What the check says for each answer of the server; the window shows `message`, a script
// reads `cause`.
TEST_F(VersionCheckTest, EachAnswerOfTheTransport) {
    struct Case {
        const char* name;
        FetchResult fetched;
        VersionCheckStatus status;
        const char* listed;
        const char* message;
        const char* cause;
    };
    const Case cases[] = {
        {"same version", {true, "CG(3.10)KL( 16.00 )", {}}, VersionCheckStatus::Current, "16.00", "", ""},
        {"other version", {true, "KL(17.00)DV(2.05)", {}}, VersionCheckStatus::Different, "17.00", "", ""},
        {"not listed",
         {true, "CG(3.10)", {}},
         VersionCheckStatus::Unlisted,
         "",
         "The version file on the server does not list this program (KL).",
         "The version file on the server does not list this program (KL)."},
        {"TLS refused before the login",
         {false, {}, "AUTH TLS refused", FetchFailure::NoEncryption},
         VersionCheckStatus::Failed,
         "",
         "The version server ftp.quorel.example does not offer an encrypted connection, so your password was not "
         "sent.",
         "The version server ftp.quorel.example does not offer an encrypted connection, so your password was not "
         "sent."},
        {"no server",
         {false, {}, "Connection refused", FetchFailure::Unreachable},
         VersionCheckStatus::Failed,
         "",
         "Unable to establish connection.",
         "Unable to establish connection to the version server ftp.quorel.example on port 2121: Connection refused"},
        {"file too large",
         {false, {}, "the version file is larger than expected", FetchFailure::TooLarge},
         VersionCheckStatus::Failed,
         "",
         "Unable to establish connection.",
         "Unable to establish connection to the version server ftp.quorel.example on port 2121: the version file "
         "is larger than expected"},
    };
    const VersionSource source = Source("Server=ftp://ftp.quorel.example\nPort=2121\nAccount=kaltor\n");
    for (const Case& c : cases) {
        fetcher_.result = c.fetched;
        const VersionCheck check = Check(source, dir_ / "no-netrc");
        EXPECT_EQ(check.status, c.status) << c.name;
        EXPECT_EQ(check.listed, c.listed) << c.name;
        EXPECT_EQ(check.message, c.message) << c.name;
        EXPECT_EQ(check.cause, c.cause) << c.name;
    }
}

// Settings that name no usable server, or a password file others can read: nothing is contacted.
TEST_F(VersionCheckTest, NothingContactedWhenTheSettingsOrPasswordFileCannotBeUsed) {
    const VersionCheck noServer = Check(Source("Account=kaltor\n"), dir_ / "no-netrc");
    EXPECT_EQ(noServer.status, VersionCheckStatus::Failed);
    EXPECT_EQ(noServer.cause,
              "No version server has been set up: the Server key of the [VersionCheck] section of the settings "
              "file names it.");

    const fs::path open = PasswordFile("machine h login kaltor password Pa55word\n",
                                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const VersionCheck shared = Check(Source("Server=ftps://h\nAccount=kaltor\n"), open);
    EXPECT_EQ(shared.status, VersionCheckStatus::Failed);
    EXPECT_NE(shared.message.find("can be read by other users"), std::string::npos);
    EXPECT_EQ(shared.message.find("Pa55word"), std::string::npos);
    EXPECT_TRUE(fetcher_.requests.empty());

    // An anonymous check never reads the password file, so its permissions do not matter.
    EXPECT_EQ(Check(Source("Server=ftp://h\n"), open).status, VersionCheckStatus::Current);
}

}  // namespace
}  // namespace kaltor
