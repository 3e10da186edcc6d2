/*
 * Tests the file stream class FileMac, mostly through PPDFile, against real files in temporary
 * folders. A file is named by folder and name, opened, read or written with a count that goes in
 * as the bytes wanted and comes out as the bytes moved, then closed. Results are status codes: 0
 * for success, the class's own codes for end of file or a stream that is not open, and errno
 * values passed through. The tests cover those codes as well as what a second open sees and when
 * the descriptor is released.
 */
#include "storage/FileMac.h"
#include "storage/PPDFile.h"

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "Fifo.h"
#include "TemporaryFolder.h"

#include "platform/foundation/PropertyList.h"

namespace {

// Reads to the first status other than 0. The 7-byte buffer forces several reads even for short
// files: "checked file" comes as 7 bytes with status 0, then 5 with end of file.
std::string readAll(FileMac& file) {
    std::string out;
    char buffer[7];
    for (;;) {
        // The count is overwritten by each read, so it has to be set again every time round.
        int32_t count = sizeof buffer;
        int16_t status = file.dataForkRead(buffer, count);
        // Must come before the status check, because the read that reports end of file can still
        // deliver the last bytes.
        out.append(buffer, count);
        if (status != 0) {
            break;
        }
    }
    return out;
}

} // namespace

// A PPD location that names a FIFO, a device or a folder is refused when the stream
// opens, at once: a FIFO without a writer would otherwise block the open for ever.
TEST(FileMac, OnlyARegularFileOpens) {
    Fifo fifo;
    TemporaryFolder dir("kzo-storage");
    for (const std::string& path : {fifo.Path(), std::string("/dev/zero"), dir.Path()}) {
        SCOPED_TRACE(path);
        // Splits at the last slash, as the constructor takes folder and name apart: "/dev/zero"
        // becomes "/dev" and "zero".
        const std::size_t slash = path.rfind('/');
        PPDFile file(path.substr(0, slash).c_str(), path.substr(slash + 1).c_str());
        EXPECT_EQ(file.openDataFork(FileMac::kReadPermission), platform::kFileNotRegular);
        EXPECT_FALSE(file.dataForkOpen());
    }
}

TEST(FileMac, OperationsOnAStreamThatIsNotOpenAnswerNotOpen) {
    TemporaryFolder dir("kzo-storage");
    // The file does exist, so the answers below are due to the stream alone.
    dir.Write("a.ppd", "data");
    PPDFile file(dir.Path().c_str(), "a.ppd");
    EXPECT_EQ(file.closeDataFork(), FileMac::kNotOpen);
    EXPECT_EQ(file.Status(), FileMac::kNotOpen);
    char buffer[4];
    int32_t count = sizeof buffer;
    EXPECT_EQ(file.dataForkRead(buffer, count), FileMac::kNotOpen);
    // The count is cleared on failure, so a caller that ignores the status does not take 4 stale
    // bytes for data.
    EXPECT_EQ(count, 0);
    count = 4;
    EXPECT_EQ(file.dataForkWrite("abcd", count), FileMac::kNotOpen);
    EXPECT_FALSE(file.dataForkOpen());
    EXPECT_EQ(file.getDataForkRefNum(), -1);
}

TEST(FileMac, ReadGivesTheBytesAndEndOfFileAtTheEnd) {
    TemporaryFolder dir("kzo-storage");
    dir.Write("a.ppd", "0123456789");
    PPDFile file(dir.Path().c_str(), "a.ppd");
    ASSERT_EQ(file.openDataFork(FileMac::kReadPermission), 0);
    EXPECT_TRUE(file.dataForkOpen());
    EXPECT_GE(file.getDataForkRefNum(), 0);
    EXPECT_EQ(file.dataForkSize(), 10);

    char buffer[16] = {};
    int32_t count = 4;
    EXPECT_EQ(file.dataForkRead(buffer, count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Asks for 16 with 6 left: a short read already reports end of file, together with the bytes
    // it got. Only the read after it returns none.
    count = 16;
    EXPECT_EQ(file.dataForkRead(buffer, count), FileMac::kEndOfFile);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    count = 16;
    EXPECT_EQ(file.dataForkRead(buffer, count), FileMac::kEndOfFile);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(file.closeDataFork(), 0);
    EXPECT_FALSE(file.dataForkOpen());
    // A second close is answered with a code and does not close a descriptor number that may by
    // then belong to another file.
    EXPECT_EQ(file.closeDataFork(), FileMac::kNotOpen);
}

TEST(FileMac, MissingFilePassesTheSystemErrorThrough) {
    TemporaryFolder dir("kzo-storage");
    PPDFile file(dir.Path().c_str(), "missing.ppd");
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.openDataFork(FileMac::kReadPermission), ENOENT);
    // The status keeps the error of the failed open, not the general code for a stream that is not
    // open.
    EXPECT_EQ(file.Status(), ENOENT);
    EXPECT_FALSE(file.dataForkOpen());
    EXPECT_EQ(file.dataForkSize(), 0);
}

TEST(FileMac, UnsetLocationNamesNoFile) {
    // Three ways to have no location: default construction, an empty name and a null name. A
    // folder alone does not count.
    PPDFile none;
    PPDFile emptyName("/tmp", "");
    PPDFile nullName("/tmp", nullptr);
    for (PPDFile* file : {&none, &emptyName, &nullName}) {
        EXPECT_FALSE(file->LocationSet());
        EXPECT_FALSE(file->exists());
        EXPECT_EQ(file->openDataFork(FileMac::kReadPermission), platform::kBadParameter);
        // Filled beforehand to show that the call empties the string.
        std::string path = "x";
        file->getFileInfo(path);
        EXPECT_EQ(path, "");
    }
}

TEST(FileMac, LocationComesBackAsPartsAndPath) {
    PPDFile file("/usr/share/ppd", "KZ56.ppd");
    std::string directory, name, path;
    file.getFileInfo(directory, name);
    EXPECT_EQ(directory, "/usr/share/ppd");
    EXPECT_EQ(name, "KZ56.ppd");
    file.getFileInfo(path);
    EXPECT_EQ(path, "/usr/share/ppd/KZ56.ppd");
    file.getFileName(name);
    EXPECT_EQ(name, "KZ56.ppd");
    FileLocation location;
    file.getFileInfo(location);
    EXPECT_EQ(location.Path(), path);

    PPDFile fromRecord(FileLocation::FromPath("/etc/cups/ppd/Sample.ppd"));
    fromRecord.getFileInfo(directory, name);
    EXPECT_EQ(directory, "/etc/cups/ppd");
    EXPECT_EQ(name, "Sample.ppd");
    // A file directly below the root must not come back with a doubled slash; a bare name gets the
    // current folder, "./"; a path ending in a slash has no name and so is not set.
    EXPECT_EQ(FileLocation::FromPath("/a.ppd").Path(), "/a.ppd");
    EXPECT_EQ(FileLocation::FromPath("a.ppd").Path(), "./a.ppd");
    EXPECT_FALSE(FileLocation::FromPath("/dir/").IsSet());
}

TEST(FileMac, ReopeningReadsTheSameFileFromItsStart) {
    // The file-name test reads the file, closes it, and the parser opens it
    // again: both must read the file that was checked, even when the path
    // has been replaced in between.
    TemporaryFolder dir("kzo-storage");
    dir.Write("a.ppd", "checked file");
    PPDFile file(dir.Path().c_str(), "a.ppd");
    ASSERT_EQ(file.openDataFork(FileMac::kReadPermission), 0);
    EXPECT_EQ(readAll(file), "checked file");
    EXPECT_EQ(file.closeDataFork(), 0);

    std::string replacement = dir.Write("b.ppd", "a different file");
    // rename puts another file at the same path, while the first one lives on as long as something
    // holds it open. An open that went by the path again would read "a different file".
    ASSERT_EQ(std::rename(replacement.c_str(), (dir.Path() + "/a.ppd").c_str()), 0);

    ASSERT_EQ(file.openDataFork(FileMac::kReadPermission), 0);
    EXPECT_EQ(readAll(file), "checked file");
    // The size, too, is that of the first file: "checked file" has 12 bytes, the replacement 16.
    EXPECT_EQ(file.dataForkSize(), 12);

    // A new handle on the location sees the new file.
    PPDFile fresh(dir.Path().c_str(), "a.ppd");
    ASSERT_EQ(fresh.openDataFork(FileMac::kReadPermission), 0);
    EXPECT_EQ(readAll(fresh), "a different file");
}

TEST(FileMac, CreateWriteAndReadBack) {
    TemporaryFolder dir("kzo-storage");
    FileMac file(dir.Path().c_str(), "new.txt");
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.createDataFork(), 0);
    EXPECT_TRUE(file.exists());
    // Creating does not truncate or take over a file that is already there.
    EXPECT_EQ(file.createDataFork(), EEXIST);

    ASSERT_EQ(file.openDataFork(FileMac::kReadWritePermission), 0);
    int32_t count = 5;
    EXPECT_EQ(file.dataForkWrite("hello", count), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(file.closeDataFork(), 0);

    // Closing and opening again brings the position back to the start; after the write it stood
    // behind "hello".
    ASSERT_EQ(file.openDataFork(FileMac::kReadWritePermission), 0);
    EXPECT_EQ(readAll(file), "hello");
}

TEST(FileMac, DestructorClosesAnOpenStream) {
    TemporaryFolder dir("kzo-storage");
    dir.Write("a.ppd", "x");
    // Declared outside the block so that the number outlives the object it came from.
    int16_t refNum;
    {
        PPDFile file(dir.Path().c_str(), "a.ppd");
        ASSERT_EQ(file.openDataFork(FileMac::kReadPermission), 0);
        refNum = file.getDataForkRefNum();
    }
    // The descriptor was given back: the next open may reuse it.
    PPDFile again(dir.Path().c_str(), "a.ppd");
    ASSERT_EQ(again.openDataFork(FileMac::kReadPermission), 0);
    // POSIX hands out the lowest free descriptor, so getting the same number again shows that the
    // destructor closed the first one.
    EXPECT_EQ(again.getDataForkRefNum(), refNum);
}

TEST(PPDFile, ExtraFlagStartsFalse) {
    PPDFile file;
    EXPECT_FALSE(file.Flag());
    file.SetFlag(true);
    EXPECT_TRUE(file.Flag());
}
