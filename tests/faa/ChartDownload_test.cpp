/*
 * Tests ChartDownload's Receive and Save against answers routed through the test session. Each
 * case builds a request with RequestFor and scripts what the address answers. It then checks the
 * returned kind or error text together with what is left on disk. The cases cover a symlink at the
 * destination, a destination made read-only before or during the download, a missing folder, a
 * full disk, a dropped or silent connection and an endless body. The last case checks the folder
 * that Folders::PrivateTemporary hands back.
 */
#include "faa/ChartDownload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "faa/ChartTestSupport.h"
#include "platform/Folders.h"
#include "support/FailingFiles.h"

namespace {

using ChartTest::ChartCommandTest;

// Every test routes this one address, so the count of requests to it shows whether a download was
// attempted at all.
const std::string address = "https://aeronav.faa.gov/visual/11-27-2026/PDFs/Atlanta.pdf";

class Download : public ChartCommandTest {
protected:
    // The tests' bodies begin with this marker and run to 2000 bytes, above MinimumBytes.
    // LimitMicros of 60000000 is 60 seconds. Tests change StallSeconds or MaximumBytes on the copy
    // this returns.
    ChartDownload::Request RequestFor(const std::string& destination) {
        ChartDownload::Request request;
        request.Address = address;
        request.Destination = destination;
        request.Marker = "%PDF";
        request.MinimumBytes = 1000;
        request.LimitMicros = 60000000;
        return request;
    }
};

TEST_F(Download, APlantedLinkIsReplacedNotFollowed) {
    home.WriteFile("elsewhere/victim.txt", "keep me");
    std::filesystem::create_directories(home.Path() + "/charts");
    const std::string destination = home.Path() + "/charts/Atlanta.pdf";
    // The destination is a symlink to a file outside the charts folder, so writing through the
    // path would overwrite victim.txt.
    std::filesystem::create_symlink(home.Path() + "/elsewhere/victim.txt", destination);
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 2000))});
    EXPECT_EQ(ChartDownload::Receive(RequestFor(destination)).Kind, ChartDownload::Result::Saved);
    EXPECT_EQ(home.ReadFile("elsewhere/victim.txt"), "keep me");
    // Saved must mean the link itself was swapped for a regular file holding the whole 2000-byte
    // body.
    EXPECT_FALSE(std::filesystem::is_symlink(destination));
    EXPECT_EQ(std::filesystem::file_size(destination), 2000u);
}

TEST_F(Download, AWriteProtectedFileIsNeitherFetchedNorReplaced) {
    home.WriteFile("charts/Atlanta.pdf", "the user's own");
    const std::string destination = home.Path() + "/charts/Atlanta.pdf";
    // With mode 0444 the file is readable by all and writable by none.
    ASSERT_EQ(chmod(destination.c_str(), 0444), 0);
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 2000))});
    std::string error;
    EXPECT_FALSE(ChartDownload::Save(RequestFor(destination), {"late", "not the file"}, error));
    EXPECT_EQ(error, "'" + destination + "' is write-protected.");
    // A count of zero shows Save refused before making any request.
    EXPECT_EQ(services.CountOf(address), 0);
    EXPECT_EQ(home.ReadFile("charts/Atlanta.pdf"), "the user's own");
}

TEST_F(Download, AFileProtectedWhileItDownloadsIsLeftAsItIs) {
    home.WriteFile("charts/Atlanta.pdf", "the user's own");
    const std::string destination = home.Path() + "/charts/Atlanta.pdf";
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 2000))});
    // The user protects the file once the request is on its way.
    services.OnRequest([&destination](const std::string&) { chmod(destination.c_str(), 0444); });
    const ChartDownload::Outcome outcome = ChartDownload::Receive(RequestFor(destination));
    // The hook is cleared because it captures destination by reference and must not fire after
    // this test.
    services.OnRequest(nullptr);
    EXPECT_EQ(outcome.Kind, ChartDownload::Result::WriteProtected);
    EXPECT_EQ(services.CountOf(address), 1);
    EXPECT_EQ(home.ReadFile("charts/Atlanta.pdf"), "the user's own");
    // A single entry means the file the download wrote into was removed, leaving only the user's
    // file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() + "/charts"), {}), 1)
        << "the download's partial file is gone";
}

TEST_F(Download, AFolderThatCannotTakeTheFileIsAFault) {
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 2000))});
    // Receive does not create the missing folder: it throws RuntimeException instead of returning
    // an Outcome, while Save below reports the same case as text.
    EXPECT_THROW(ChartDownload::Receive(RequestFor(home.Path() + "/missing/Atlanta.pdf")), RuntimeException);
}

// A file the disk does not take is named, with the system's reason, in the
// program's words: no class name of an exception, no library's text.
TEST_F(Download, AFileThatCannotBeSavedIsNamed) {
    services.Route(address, {FakeServices::Reply(200, ChartTest::FileBody("%PDF", 2000))});
    const std::string missing = home.Path() + "/missing/Atlanta.pdf";
    std::string error;
    EXPECT_FALSE(ChartDownload::Save(RequestFor(missing), {"late", "not the file"}, error));
    // ENOENT is the reason the system gives for opening a file in a folder that does not exist.
    EXPECT_EQ(error, "Could not save the file '" + missing + "': " + std::strerror(ENOENT) + ". Nothing was saved.");

    std::filesystem::create_directories(home.Path() + "/charts");
    const std::string destination = home.Path() + "/charts/Atlanta.pdf";
    {
        // As on a disk that fills during the download.
        FailingFiles::SizeLimit full(1000);
        // While SizeLimit is in scope, the 2000-byte body cannot be written past 1000 bytes, and
        // the write fails with EFBIG.
        EXPECT_FALSE(ChartDownload::Save(RequestFor(destination), {"late", "not the file"}, error));
    }
    EXPECT_EQ(error, "Could not save the file '" + destination + "': " + std::strerror(EFBIG) + ". Nothing was saved.");
    EXPECT_TRUE(std::filesystem::is_empty(home.Path() + "/charts")) << "the partial file is gone";
}

TEST_F(Download, TheTransportFailureIsHandedBackSayingWhetherItTimedOut) {
    struct Case { const char* name; FakeServices::Answer answer; bool timedOut; };
    const Case cases[] = {
        {"a closed connection", FakeServices::Dropped(), false},
        {"a server that says nothing past the stall limit", FakeServices::Reply(200, "%PDF", 3000), true},
    };
    for (const Case& c : cases) {
        services.Route(address, {c.answer});
        ChartDownload::Request request = RequestFor(home.Path() + "/Atlanta.pdf");
        // A one-second stall limit keeps the timed-out case short.
        request.StallSeconds = 1;
        const ChartDownload::Outcome outcome = ChartDownload::Receive(request);
        EXPECT_EQ(outcome.Kind, ChartDownload::Result::Failed) << c.name;
        EXPECT_EQ(outcome.Failure.Kind, WebErrorKind::NetworkError) << c.name;
        EXPECT_FALSE(outcome.Failure.Message.empty()) << c.name;
        EXPECT_EQ(outcome.Failure.TimedOut, c.timedOut) << c.name;
        // A failed transfer leaves no file at the destination.
        EXPECT_FALSE(std::filesystem::exists(home.Path() + "/Atlanta.pdf")) << c.name;
    }
}

TEST_F(Download, AnEndlessFileStopsAtItsLimitAndLeavesNothing) {
    FakeServices::Answer endless = FakeServices::Reply(200, ChartTest::FileBody("%PDF", 4096));
    // The 4096-byte body repeats without end, so only MaximumBytes stops the transfer.
    endless.Repeat = FakeServices::Endless;
    services.Route(address, {endless});
    ChartDownload::Request request = RequestFor(home.Path() + "/Atlanta.pdf");
    // 2 << 20 is 2097152 bytes, which the message below reports as 2 MB.
    request.MaximumBytes = std::size_t{2} << 20;
    const ChartDownload::Outcome outcome = ChartDownload::Receive(request);
    EXPECT_EQ(outcome.Kind, ChartDownload::Result::Failed);
    EXPECT_EQ(outcome.Failure.Message, "the answer is larger than the 2 MB allowed");
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/Atlanta.pdf"));
}

TEST_F(Download, ThePrivateTemporaryFolderIsTheUsersAlone) {
    EnvironmentScope temporary{{"TMPDIR", home.Path().c_str()}};
    const std::string folder = Folders::PrivateTemporary();
    struct stat status {};
    // lstat is used instead of stat so that a symlink at this path would not pass as a directory.
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // 0700 gives the owner read, write and search, and no one else any access.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, getuid());
    // A second call gives back the same folder rather than a new one.
    EXPECT_EQ(Folders::PrivateTemporary(), folder);
}

}  // namespace
