/*
 * Exercises the supplier settings readers against real files in a fresh temporary directory: the
 * e-mail settings and method in an INI file, SMTP server and port resolution, the netrc-style
 * password file and its permission check, the one-line version file, and the [VersionCheck]
 * settings that become a download URL. The SupplierFiles fixture creates the directory before each
 * test and removes it afterwards, so no test sees another's files. Write gives each file the
 * permissions a case needs, and Ini rewrites QUOREL.INI before opening it. Table-driven tests pair
 * each input with its expected result and print the input on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "shell/inifile.h"
#include "supplier/emailsettings.h"
#include "supplier/netrc.h"
#include "supplier/versionfile.h"
#include "supplier/versionsettings.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

class SupplierFiles : public ::testing::Test {
protected:
    SupplierFiles() {
        std::random_device seed;
        std::ostringstream name;
        // Two draws from std::random_device, printed in hex back to back, make the directory name
        // unlikely to clash with a parallel run or a leftover directory.
        name << "kaltor-supplier-" << std::hex << seed() << seed();
        dir_ = fs::temp_directory_path() / name.str();
        fs::create_directories(dir_);
    }
    ~SupplierFiles() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the test program.
        fs::remove_all(dir_, ec);
    }
    fs::path Write(const std::string& name, const std::string& text, fs::perms perms) {
        const fs::path path = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the
        // permissions below apply to the finished file; binary mode keeps NUL and CR bytes exactly
        // as given.
        std::ofstream(path, std::ios::binary) << text;
        // fs::permissions replaces all permission bits by default, so perms is the file's whole
        // mode; owner_read with owner_write gives 0600.
        fs::permissions(path, perms);
        return path;
    }
    IniFile Ini(const std::string& text) {
        // Each call overwrites the same QUOREL.INI, so a loop of cases can reuse the fixture while
        // each case sees only its own text.
        Write("QUOREL.INI", text, fs::perms::owner_read | fs::perms::owner_write);
        return IniFile(dir_ / "QUOREL.INI");
    }
    fs::path dir_;
};

// ---- e-mail settings -------------------------------------------------------------

TEST_F(SupplierFiles, EmailSettingsRoundTripAndMethodDefault) {
    IniFile ini = Ini("[KALTOR]\nwrkpath=/w\n");
    // With no emtype key the method falls back to SMTP, and an empty stored service is shown as
    // smtp.
    EXPECT_EQ(ReadEmailMethod(ini, "KALTOR"), EmailMethod::Smtp);  // "emtype" absent
    const EmailSettings none = ReadEmailSettings(ini);
    EXPECT_EQ(none.smtpServer, "");
    EXPECT_EQ(ServiceShown(none.smtpService), "smtp");

    // The blanks around the server and address check that a write then a read trims them.
    ASSERT_TRUE(WriteEmailSettings(ini, {" smtp.example.com ", "2525", "jo@x.example ", ""}));
    ASSERT_TRUE(WriteEmailMethod(ini, "KALTOR", EmailMethod::Mapi));
    const EmailSettings read = ReadEmailSettings(ini);
    EXPECT_EQ(read.smtpServer, "smtp.example.com");
    EXPECT_EQ(read.smtpService, "2525");
    EXPECT_EQ(read.returnAddress, "jo@x.example");
    // The Mapi method is stored as the text 1, and writing leaves other keys of the section, such
    // as wrkpath, in place.
    EXPECT_EQ(ini.ReadText("KALTOR", "emtype", ""), "1");
    EXPECT_EQ(ReadEmailMethod(ini, "KALTOR"), EmailMethod::Mapi);
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkpath", ""), "/w");
}

TEST_F(SupplierFiles, EmailSettingsAreCutAt128CharactersAndAtCodeZero) {
    // 140 m's must read back as 128, and the address must stop at the NUL byte so the junk after
    // it is dropped.
    IniFile ini = Ini("[Email]\nSMTPServerDomain=" + std::string(140, 'm') + "\nEmailAddress=jo@x.example" +
                      std::string(1, '\0') + "junk\n");
    const EmailSettings read = ReadEmailSettings(ini);
    EXPECT_EQ(read.smtpServer, std::string(128, 'm'));
    EXPECT_EQ(read.returnAddress, "jo@x.example");
}

TEST(SmtpEndpoint, ServiceGivesThePortAndTls) {
    struct Case {
        const char* server;
        const char* service;
        int port;
        bool implicitTls;
        const char* problem;
    };
    // Blank server and service give 587 without TLS; smtps or 465 mean implicit TLS on 465; a
    // bracketed IPv6 literal and a dotted IPv4 address count as valid hosts, while a path or user
    // part does not.
    const Case cases[] = {
        {"smtp.example.com", "", 587, false, ""},
        {" smtp.example.com ", "smtp", 587, false, ""},
        {"smtp.example.com", "SMTP", 587, false, ""},
        {"smtp.example.com", "submission", 587, false, ""},
        {"smtp.example.com", "smtps", 465, true, ""},
        {"smtp.example.com", "465", 465, true, ""},
        {"127.0.0.1", "2525", 2525, false, ""},
        {"[::1]", "25", 25, false, ""},
        {"", "", 587, false, "No SMTP server has been set up. Press Email SMTP Setup and enter your mail server."},
        {"smtp.example.com/x", "", 587, false, "smtp.example.com/x is not a valid SMTP server name."},
        {"user@smtp.example.com", "", 587, false, "user@smtp.example.com is not a valid SMTP server name."},
        {"smtp.example.com", "0", 587, false, "The SMTP Port must be a port number (normally 587) or smtp."},
        {"smtp.example.com", "65536", 587, false, "The SMTP Port must be a port number (normally 587) or smtp."},
        {"smtp.example.com", "pop3", 587, false, "The SMTP Port must be a port number (normally 587) or smtp."},
    };
    for (const Case& c : cases) {
        const SmtpEndpoint e = ResolveSmtpEndpoint(c.server, c.service);
        EXPECT_EQ(e.problem, c.problem) << c.server << " " << c.service;
        // Port and TLS are compared only for accepted rows.
        if (!e.problem.empty()) continue;
        EXPECT_EQ(e.port, c.port) << c.server << " " << c.service;
        EXPECT_EQ(e.implicitTls, c.implicitTls) << c.server << " " << c.service;
    }
}

TEST(CommonServers, ListLinesGiveTheirHostAndExplanationsNothing) {
    EXPECT_EQ(ServerOfListLine("Gmail / Google Workspace: smtp.gmail.com"), "smtp.gmail.com");
    // Only the first colon divides the label from the host, so a later colon stays in the host and
    // trailing blanks are trimmed.
    EXPECT_EQ(ServerOfListLine("Odd: host:2525 "), "host:2525");  // only the first colon divides
    // A line without a colon, or with nothing after it, is an explanation and yields an empty
    // host.
    EXPECT_EQ(ServerOfListLine("   (replace yourdomain.com.au by the part of your address after @)"), "");
    EXPECT_EQ(ServerOfListLine("Empty:   "), "");
    int explanations = 0;
    // Every listed line must be either an explanation or a plain host name, and at least one
    // explanation must be present.
    for (const std::string& line : CommonSmtpServers()) {
        const std::string host = ServerOfListLine(line);
        if (host.empty()) {
            ++explanations;
            continue;
        }
        EXPECT_TRUE(IsPlainHostName(host)) << line;
    }
    EXPECT_GE(explanations, 1);
}

// ---- password file -----------------------------------------------------------------

TEST(Netrc, FindsTheMachineAndLogin) {
    // The text has a quoted password with a space, an entry split over lines, two entries for one
    // machine, a macdef whose body up to the blank line must not be read as entries, and a default
    // entry.
    const std::string text =
        "# comment-like words are just tokens we skip\n"
        "machine smtp.example.com login jo@x.example password \"two words\"\n"
        "machine ftp.quorel.example\n  login first password one\n"
        "machine ftp.quorel.example login second password two\n"
        "macdef init\ncd /pub\nlogin trap password trap\n\n"
        "default login anon password guest\n";
    // Machine names match without regard to letter case.
    const auto smtp = FindNetrcLogin(text, "SMTP.example.com");
    ASSERT_TRUE(smtp);
    EXPECT_EQ(smtp->login, "jo@x.example");
    EXPECT_EQ(smtp->password, "two words");
    // With no login given the first entry for the machine wins; naming a login selects that
    // login's own entry.
    EXPECT_EQ(FindNetrcLogin(text, "ftp.quorel.example")->password, "one");
    EXPECT_EQ(FindNetrcLogin(text, "ftp.quorel.example", "second")->password, "two");
    EXPECT_EQ(FindNetrcLogin(text, "elsewhere.example")->login, "anon");
    // The trap login occurs only inside the macdef body, and the default entry's login is anon, so
    // nothing matches.
    EXPECT_FALSE(FindNetrcLogin(text, "ftp.quorel.example", "trap"));
    EXPECT_FALSE(FindNetrcLogin("machine a login b password c", "z"));
}

TEST_F(SupplierFiles, APasswordFileOthersCanReadIsNotUsed) {
    // Group or others read permission makes the lookup refuse the file and return no login; a mode
    // of 0600 lets it be used.
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    const fs::path open = Write("netrc-open", "machine h login u password p\n", mine | fs::perms::others_read);
    const PasswordLookup refused = LookUpPassword(open, "h");
    EXPECT_EQ(refused.state, PasswordFileState::ReadableByOthers);
    EXPECT_FALSE(refused.login);
    EXPECT_EQ(PasswordFileProblem(open, refused.state),
              "The password file " + open.string() + " can be read by other users, so it was not used.\n" +
                  "Make it private (chmod 600 " + open.string() + ") and try again.");

    const fs::path group = Write("netrc-group", "machine h login u password p\n", mine | fs::perms::group_read);
    EXPECT_EQ(LookUpPassword(group, "h").state, PasswordFileState::ReadableByOthers);

    const fs::path closed = Write("netrc", "machine h login u password p\n", mine);
    const PasswordLookup used = LookUpPassword(closed, "h");
    EXPECT_EQ(used.state, PasswordFileState::Private);
    ASSERT_TRUE(used.login);
    EXPECT_EQ(used.login->password, "p");

    EXPECT_EQ(LookUpPassword(dir_ / "none", "h").state, PasswordFileState::Missing);
    // The password file is looked for as netrc beside the settings file.
    EXPECT_EQ(PasswordFileFor(dir_ / "QUOREL.INI"), dir_ / "netrc");
}

// ---- version file ------------------------------------------------------------------

TEST(VersionFile, ListedVersionOfAProduct) {
    struct Case {
        const char* file;
        const char* listed;  // nullptr: not listed
    };
    const Case cases[] = {
        {"KL(16.00)", "16.00"},
        {"CG(3.10)KL(17.01)DV(2.05),2025-07-01\r\n", "17.01"},
        {"\"CG(3.10), KL(16.50)\",next", "16.50"},  // a quoted field holds commas
        {"KL( 16.00 )", "16.00"},
        {"KL-16.00", "16.00"},               // no ")": to the end of the field
        {"KL(16.00,KL(99)", "16.00"},        // the field ends at the comma
        {"  KL(16.00)  \nKL(99)", "16.00"},  // only the first line's field
        {"CG(3.10)", nullptr},
        {"KL()", nullptr},
        {"KL", nullptr},
        {"", nullptr},
        {"kl(16.00)", nullptr},  // the code itself is upper case
    };
    for (const Case& c : cases) {
        // FirstVersionField takes the first comma-separated field of the first line, honouring
        // quotes, and ListedVersion takes the text after the code up to the closing parenthesis,
        // trimmed.
        const auto listed = ListedVersion(FirstVersionField(c.file), "KL");
        if (!c.listed) {
            EXPECT_FALSE(listed) << c.file;
        } else {
            ASSERT_TRUE(listed) << c.file;
            EXPECT_EQ(*listed, c.listed) << c.file;
        }
    }
    // Both examples drop the first letter of the name, e.g. DKL gives KL.
    EXPECT_EQ(ProductCode("DKL"), "KL");
    EXPECT_EQ(ProductCode("DCM"), "CM");
}

TEST(VersionFile, ComparisonAndMessages) {
    EXPECT_TRUE(SameVersion("16.00", "16.00"));
    // Comparison ignores surrounding blanks and letter case but not digits, so 16.00 and 16.0
    // differ.
    EXPECT_TRUE(SameVersion(" 16.00a ", "16.00A"));
    EXPECT_FALSE(SameVersion("16.00", "16.0"));
    EXPECT_FALSE(SameVersion("16.00", "17.00"));
    EXPECT_EQ(CurrentVersionMessage(), "The current version is installed - no further action is required");
    // The third argument is the line break placed after each line, with an extra one before the
    // download instructions.
    EXPECT_EQ(OtherVersionMessage("16.00", "17.00", "\n"),
              "The current version installed is version 16.00.\n"
              "The latest version on the Quorel Web site is version 17.00.\n\n"
              "If you want to download this version, Go to the Client\n"
              "Services section of the Quorel web Site and Enter your\n"
              "Username and Password. You will then be able to download\n"
              "the update and install it.");
}

// ---- version server settings ----------------------------------------------------------

TEST_F(SupplierFiles, VersionSourceFromTheSettings) {
    struct Case {
        const char* section;
        const char* url;      // "" when refused
        const char* problem;  // "" when accepted
    };
    // The rows show port 21 for ftp and ftps and 22 for sftp; ftps URLs use the ftp scheme, a
    // relative sftp folder goes under ~/, an ftp folder's leading slash becomes %2F, and blanks
    // and % are percent-encoded.
    const Case cases[] = {
        {"Server=ftp://ftp.quorel.example\nFolder=pub/versions\n",
         "ftp://ftp.quorel.example:21/pub/versions/version.txt", ""},
        {"Server=FTPS://ftp.quorel.example/\nPort=2121\n", "ftp://ftp.quorel.example:2121/version.txt", ""},
        {"Server=sftp://files.quorel.example\nFolder=/srv/kaltor\n",
         "sftp://files.quorel.example:22/srv/kaltor/version.txt", ""},
        {"Server=sftp://files.quorel.example\nFolder=updates\n", "sftp://files.quorel.example:22/~/updates/version.txt",
         ""},
        {"Server=ftp://127.0.0.1\nFolder=/my folder/v%1\n", "ftp://127.0.0.1:21/%2Fmy%20folder/v%251/version.txt", ""},
        {"", "",
         "No version server has been set up: the Server key of the [VersionCheck] section of the settings "
         "file names it."},
        {"Server=http://www.quorel.example\n", "",
         "The version server http://www.quorel.example must start with "
         "ftp://, ftps:// or sftp://."},
        {"Server=ftp.quorel.example\n", "",
         "The version server ftp.quorel.example must start with ftp://, ftps:// "
         "or sftp://."},
        {"Server=ftp://u:p@host\n", "", "The version server ftp://u:p@host must be a scheme and a host name only."},
        {"Server=ftp://host/dir\n", "", "The version server ftp://host/dir must be a scheme and a host name only."},
        {"Server=ftp://host\nPort=21x\n", "", "The Port of the version server must be a number from 1 to 65535."},
        {"Server=ftp://host\nPort=70000\n", "", "The Port of the version server must be a number from 1 to 65535."},
        {"Server=ftp://host\nAccount=a@b\n", "",
         "The Account of the version server cannot contain control characters, \":\", \"@\" or \"/\"."},
    };
    for (const Case& c : cases) {
        // Ini rewrites the file for each case, so only that case's keys are present.
        const VersionSource source = ReadVersionSource(Ini(std::string("[VersionCheck]\n") + c.section));
        EXPECT_EQ(source.problem, c.problem) << c.section;
        if (source.problem.empty()) {
            EXPECT_EQ(VersionFileUrl(source), c.url) << c.section;
        }
    }
}

TEST_F(SupplierFiles, VersionSourceSchemeAccountAndTimeout) {
    // Timeout is clamped to 2 through 60: 1 becomes 2, 600 becomes 60, and an absent Timeout gives
    // 10.
    VersionSource s = ReadVersionSource(Ini("[VersionCheck]\nServer=ftps://h\nAccount=kaltor\nTimeout=1\n"));
    EXPECT_EQ(s.scheme, TransferScheme::Ftps);
    EXPECT_EQ(s.account, "kaltor");
    EXPECT_EQ(s.timeoutSeconds, 2);
    s = ReadVersionSource(Ini("[VersionCheck]\nServer=sftp://h\nTimeout=600\n"));
    EXPECT_EQ(s.scheme, TransferScheme::Sftp);
    EXPECT_EQ(s.port, 22);
    EXPECT_EQ(s.timeoutSeconds, 60);
    s = ReadVersionSource(Ini("[VersionCheck]\nServer=ftp://h\n"));
    EXPECT_EQ(s.timeoutSeconds, 10);
}

}  // namespace
}  // namespace kaltor
