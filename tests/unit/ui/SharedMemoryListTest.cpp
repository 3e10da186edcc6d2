/*
 * Checks the shared memory segment that carries a list of key and value pairs between this process
 * and the application. A list is written through Create_SharedMemoryList_From_SDMList and read
 * back through Create_SDMList_From_SharedMemoryList, while a second attachment looks at the same
 * bytes or plays the application by changing them. The first 200 pairs go into fixed fields and
 * the rest into an overflow segment, which the main segment names by a count and an id. The tests
 * pin the layout, the limits on what is read, the status field and which segments are removed by
 * whom.
 */
#include "ui/SharedMemoryList.h"
#include "ui/SharedMemoryListPairs.h"

#include "SegmentTestSupport.h"

#include <cstring>
#include <sys/wait.h>

namespace {

// A second attachment of a segment, read and written by raw offsets, as the
// application sees it.
class RawView {
public:
    // Attaches the same memory a second time, so what one side writes the other sees at once. The
    // id must name a live segment.
    explicit RawView(int id) : mBytes(static_cast<char*>(::shmat(id, nullptr, 0))) {}
    ~RawView() { ::shmdt(mBytes); }
    // The destructor detaches the address, so a copy would detach it a second time.
    RawView(const RawView&) = delete;
    RawView& operator=(const RawView&) = delete;

    std::string At(std::size_t offset, std::size_t length) const {
        return std::string(mBytes + offset, length);
    }
    void Put(std::size_t offset, std::string_view bytes) {
        std::memcpy(mBytes + offset, bytes.data(), bytes.size());
    }
    // Writes the full size of the main segment, so it must not be used on a view of a smaller
    // overflow segment.
    void Fill(char byte) { std::memset(mBytes, byte, SharedMemoryList::kSize); }

private:
    char* mBytes;
};

// The text a NUL-terminated field holds at offset, as the application reads it.
std::string CString(const RawView& raw, std::size_t offset, std::size_t width) {
    const std::string field = raw.At(offset, width);
    // Without a NUL, find gives npos and substr keeps the full width, so a full field comes back
    // whole.
    return field.substr(0, field.find('\0'));
}

SDMKeyValueList Pairs(int count) {
    SDMKeyValueList list;
    for (int i = 0; i < count; ++i)
        list.Append(L"Key" + std::to_wstring(i), L"Value" + std::to_wstring(i));
    return list;
}

class SharedMemoryListTest : public SegmentTest {
protected:
    void SetUp() override {
        SegmentTest::SetUp();
        mList = SharedMemoryList::Create();
        // A fatal failure here keeps the test body from running with a null list.
        ASSERT_NE(mList, nullptr);
    }
    void TearDown() override {
        // The list must go first: the base class then checks that this process has no segment
        // left, and the list's own would count.
        mList.reset();
        SegmentTest::TearDown();
    }

    std::unique_ptr<SharedMemoryList> mList;
};

// A segment made by another process of this user, which exits at once.
int SegmentOfAnotherProcess(std::string_view bytes, pid_t* creator) {
    // The system records the creating process with a segment, and the segment outlives that
    // process, so a forked child is enough to get one with a foreign creator. The child sends the
    // id back through the pipe, and the parent waits for it to end. The child's pid goes to
    // creator, for TrustCreator.
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        int id = ::shmget(IPC_PRIVATE, bytes.size(), IPC_CREAT | 0600);
        void* at = ::shmat(id, nullptr, 0);
        std::memcpy(at, bytes.data(), bytes.size());
        ::shmdt(at);
        [[maybe_unused]] ssize_t written = ::write(channel[1], &id, sizeof id);
        ::_exit(0);
    }
    int id = -1;
    [[maybe_unused]] ssize_t got = ::read(channel[0], &id, sizeof id);
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    ::close(channel[1]);
    *creator = child;
    return id;
}

} // namespace

TEST_F(SharedMemoryListTest, IsMadePrivateToTheUserAndStartsZeroedWithStatusZero) {
    auto status = SharedMemorySegment::Status(mList->Id());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shm_segsz, 119050u);
    EXPECT_EQ(status->shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(status->shm_perm.__key, IPC_PRIVATE);

    RawView raw(mList->Id());
    // Status and address changed both start as the text "0" with its NUL. The literals are split
    // because \0 followed by a digit would be read as one octal escape.
    EXPECT_EQ(raw.At(117828, 4), std::string("0\0"
                                             "0\0",
                                             4));
    EXPECT_EQ(raw.At(0, 117828), std::string(117828, '\0'));
    EXPECT_EQ(raw.At(117832, 119050 - 117832), std::string(119050 - 117832, '\0'));
}

TEST_F(SharedMemoryListTest, EveryFieldSitsAtItsOffsetWithItsWidth) {
    struct Case {
        SegmentField field;
        std::size_t offset;
        std::size_t width;
    };
    // The fields follow one another without gaps: 200 keys of 64 bytes end at 12800, 200 values of
    // 512 end at 115200, where the count starts, and the last field ends at 118543 + 507 = 119050,
    // the segment's size. The application reads by these offsets, so a changed width moves every
    // field behind it.
    const Case cases[] = {
        {SharedMemoryList::Key(0), 0, 64},
        {SharedMemoryList::Key(1), 64, 64},
        {SharedMemoryList::Key(199), 12736, 64},
        {SharedMemoryList::Value(0), 12800, 512},
        {SharedMemoryList::Value(199), 114688, 512},
        {SharedMemoryList::kCount, 115200, 5},
        {SharedMemoryList::WatermarkNumber(0), 115205, 3},
        {SharedMemoryList::WatermarkNumber(19), 115262, 3},
        {SharedMemoryList::WatermarkDescription(0), 115265, 128},
        {SharedMemoryList::WatermarkDescription(19), 117697, 128},
        {SharedMemoryList::kWatermarkCount, 117825, 3},
        {SharedMemoryList::kStatus, 117828, 2},
        {SharedMemoryList::kAddressChanged, 117830, 2},
        {SharedMemoryList::kAddressEnabled, 117832, 2},
        {SharedMemoryList::kPPDPath, 117834, 512},
        {SharedMemoryList::kPrinterAddress, 118346, 128},
        {SharedMemoryList::kInstallableIndexes, 118474, 64},
        {SharedMemoryList::kOverflowCount, 118538, 5},
        {SharedMemoryList::kOverflowSegment, 118543, 507},
    };
    RawView raw(mList->Id());
    for (const Case& c : cases) {
        // The filler makes a write outside the field visible: the bytes just before and just after
        // it must still be x.
        raw.Fill('x');
        const std::string text(c.width - 1, 't');
        mList->WriteText(c.field, text);
        EXPECT_EQ(raw.At(c.offset, c.width), text + '\0') << c.offset;
        // Behind the last field the segment ends, so there is no byte to look at.
        const bool last = c.offset + c.width == SharedMemoryList::kSize;
        if (c.offset > 0) {
            EXPECT_EQ(raw.At(c.offset - 1, 1), "x") << c.offset;
        }
        if (!last) {
            EXPECT_EQ(raw.At(c.offset + c.width, 1), "x") << c.offset;
        }

        // A full field has no NUL, and its reader stops at its end.
        raw.Put(c.offset, std::string(c.width, 'f'));
        EXPECT_EQ(mList->ReadText(c.field), std::string(c.width, 'f')) << c.offset;
        // Text 10 bytes too long is cut to the width and takes the last byte as well, leaving no
        // NUL.
        mList->WriteText(c.field, std::string(c.width + 10, 'l'));
        EXPECT_EQ(raw.At(c.offset, c.width), std::string(c.width, 'l')) << c.offset;
        if (!last) {
            EXPECT_EQ(raw.At(c.offset + c.width, 1), "x") << c.offset;
        }
    }
    // Leaves empty fields instead of filler for the list's destruction, which looks at the
    // recorded overflow segment.
    raw.Fill('\0');
}

TEST_F(SharedMemoryListTest,
       PairsBeyondTwoHundredGoPackedIntoAnOverflowSegmentTheNextWriteRemoves) {
    RawView raw(mList->Id());
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(200)), 0);
    EXPECT_EQ(CString(raw, 115200, 5), "200");
    EXPECT_EQ(CString(raw, 0, 64), "Key0");
    EXPECT_EQ(CString(raw, 12800 + 512 * 199, 512), "Value199");
    EXPECT_EQ(CString(raw, 118538, 5), "0");
    EXPECT_EQ(CString(raw, 118543, 507), "0");
    // Exactly 200 pairs still fit, so the list's own segment is the only one.
    EXPECT_EQ(SegmentsMadeBy({::getpid()}).size(), 1u);

    SDMKeyValueList list = Pairs(201);
    list.items[200] = {L"KZLast", L"Überlang"}; // "Ü" is two bytes
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, list), 0);
    EXPECT_EQ(CString(raw, 115200, 5), "200");
    EXPECT_EQ(CString(raw, 118538, 5), "1");
    const int overflow = std::stoi(CString(raw, 118543, 507));
    auto status = SharedMemorySegment::Status(overflow);
    ASSERT_TRUE(status);
    // Overflow pairs are packed, not padded to field widths: 6 bytes for the key, 9 for the value
    // and a NUL after each make 17.
    EXPECT_EQ(status->shm_segsz, std::string("KZLast").size() + 9 + 2);
    EXPECT_EQ(status->shm_perm.mode & 0777, 0600u);
    {
        // The view needs its own scope: a removed segment lives on until its last detach, and the
        // write of three pairs below must make this one disappear.
        RawView packed(overflow);
        EXPECT_EQ(packed.At(0, 17), std::string("KZLast\0\xC3\x9C"
                                                "berlang\0",
                                                17));
    }
    auto back = Create_SDMList_From_SharedMemoryList(*mList);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 201);
    EXPECT_EQ(back->items[200].value, L"Überlang");

    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(3)), 0);
    EXPECT_FALSE(SegmentExists(overflow));
    EXPECT_EQ(CString(raw, 115200, 5), "3");
    EXPECT_EQ(CString(raw, 118538, 5), "0");
    EXPECT_EQ(CString(raw, 118543, 507), "0");
    // Nothing of the longer list stays behind.
    EXPECT_EQ(CString(raw, 64 * 3, 64), "");
}

TEST_F(SharedMemoryListTest, CountsTheApplicationWroteAreTakenWithinTheLayout) {
    RawView raw(mList->Id());
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(200)), 0);
    struct Case {
        const char* count;
        int32_t expected;
    };
    // The count is held between 0 and the 200 pairs the fields have room for. "99999" fills its
    // field without a NUL, and reading it must stop at the fifth byte.
    for (const Case& c : {Case{"999\0", 200}, Case{"-5\0\0", 0}, Case{"99999", 200},
                          Case{"abc\0", 0}, Case{" 12\0", 12}}) {
        raw.Put(115200, std::string_view(c.count, 5));
        auto list = Create_SDMList_From_SharedMemoryList(*mList);
        ASSERT_NE(list, nullptr) << c.count;
        EXPECT_EQ(list->Count(), c.expected) << c.count;
    }
}

TEST_F(SharedMemoryListTest, FullFieldsAreReadWithinTheirWidth) {
    RawView raw(mList->Id());
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(200)), 0);
    // Key 0 fills its field (no NUL) and key 1 follows it; value 199 fills its
    // field and the count follows it.
    raw.Put(0, std::string(64, 'k'));
    // Value 199 starts at 114688 and ends at 115200, so 512 bytes fill it exactly and leave the
    // count behind it at 200.
    raw.Put(12800 + 512 * 199, std::string(512, 'v'));
    auto list = Create_SDMList_From_SharedMemoryList(*mList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 200);
    EXPECT_EQ(list->items[0].key, std::wstring(64, L'k'));
    EXPECT_EQ(list->items[1].key, L"Key1");
    EXPECT_EQ(list->items[199].value, std::wstring(512, L'v'));
}

TEST_F(SharedMemoryListTest, PairsThatAreNoTextInTheLocaleAreLeftOut) {
    RawView raw(mList->Id());
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(3)), 0);
    // This is the value of pair 1. Its last byte can start no UTF-8 character, so the pair is
    // dropped, key included.
    raw.Put(12800 + 512, std::string("bad\xFF", 5));
    // A character the writer cut at the field's end loses only that character.
    raw.Put(2 * 64, std::string(62, 'a') + "\xC3");
    auto list = Create_SDMList_From_SharedMemoryList(*mList);
    ASSERT_NE(list, nullptr);
    // Pair 2 moves up into the place of the dropped one, so positions in the list read back need
    // not match those in the segment.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->items[0].key, L"Key0");
    EXPECT_EQ(list->items[1].key, std::wstring(62, L'a'));
}

TEST_F(SharedMemoryListTest, OverflowPairsAreReadOnlyWithinTheSegmentsRealSize) {
    RawView raw(mList->Id());
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(200)), 0);
    // The application's overflow segment ends inside its second pair, yet it
    // claims five.
    auto overflow = SharedMemorySegment::Create(11);
    ASSERT_NE(overflow, nullptr);
    // The first pair takes 6 bytes with its NULs. The second has 5 left, which hold k2, its NUL
    // and v2 but no closing NUL, so it is not taken and the total is 200 + 1.
    std::memcpy(overflow->Bytes().data(), "k1\0v1\0k2\0v2", 11);
    mList->WriteNumber(SharedMemoryList::kOverflowSegment, overflow->Id());
    mList->WriteNumber(SharedMemoryList::kOverflowCount, 5);

    auto list = Create_SDMList_From_SharedMemoryList(*mList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 201);
    EXPECT_EQ(list->items[200].key, L"k1");
    EXPECT_EQ(list->items[200].value, L"v1");
    // A claimed count that the segment cannot fill is no error: the whole pairs are kept and
    // nothing is reported.
    EXPECT_TRUE(mDiagnostics.empty());
    SharedMemorySegment::Remove(overflow->Id());
}

TEST_F(SharedMemoryListTest, AnOverflowSegmentIsTakenOnlyWhenItIsOurs) {
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(200)), 0);
    pid_t stranger = 0;
    const int foreign = SegmentOfAnotherProcess(std::string("kx\0vx\0", 6), &stranger);
    ASSERT_GE(foreign, 0);

    struct Case {
        int id;
        const char* why;
    };
    for (const Case& c : {Case{mList->Id(), "the segment itself"},
                          Case{foreign, "made by a process that is not the application"},
                          Case{-1, "no id at all"}}) {
        mDiagnostics.clear();
        // The -1 only marks the case in the table; the field itself gets x1, which is no number.
        mList->WriteText(SharedMemoryList::kOverflowSegment,
                         c.id >= 0 ? std::to_string(c.id) : std::string("x1"));
        mList->WriteNumber(SharedMemoryList::kOverflowCount, 1);
        // A refused overflow segment refuses the whole list, although the 200 pairs in the main
        // segment are readable.
        EXPECT_EQ(Create_SDMList_From_SharedMemoryList(*mList), nullptr) << c.why;
        EXPECT_EQ(mDiagnostics, "KZOVK3ToJP::Could not get Shared Memory access\n\n") << c.why;
    }

    // Not ours, so the next list leaves it alone; the application's own
    // segments are.
    mList->WriteNumber(SharedMemoryList::kOverflowSegment, foreign);
    mList->WriteNumber(SharedMemoryList::kOverflowCount, 1);
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(1)), 0);
    EXPECT_TRUE(SegmentExists(foreign));

    // Once its creator is trusted, the same segment is both read and, at the next write, removed.
    mList->TrustCreator(stranger);
    mList->WriteNumber(SharedMemoryList::kOverflowSegment, foreign);
    mList->WriteNumber(SharedMemoryList::kOverflowCount, 1);
    auto list = Create_SDMList_From_SharedMemoryList(*mList);
    ASSERT_NE(list, nullptr);
    // The main segment holds one pair here, so overflow pairs are read after the counted ones even
    // when the 200 fields are not full.
    EXPECT_EQ(list->items.back().key, L"kx");
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(1)), 0);
    EXPECT_FALSE(SegmentExists(foreign));
}

TEST_F(SharedMemoryListTest, TheOverflowCountNotTheIdSaysWhetherThereIsAnOverflowSegment) {
    // Segment id 0 is a valid id: an id field of "0", or any id, with a count of
    // 0 names no segment, and nothing is removed.
    auto bystander = SharedMemorySegment::Create(8);
    ASSERT_NE(bystander, nullptr);
    mList->WriteNumber(SharedMemoryList::kOverflowSegment, bystander->Id());
    mList->WriteText(SharedMemoryList::kOverflowCount, "0");
    // No overflow segment is an empty optional, not 0, since 0 can be a real id, as the last check
    // of this test shows.
    EXPECT_FALSE(mList->RecordedOverflowId());
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(2)), 0);
    EXPECT_TRUE(SegmentExists(bystander->Id()));
    SharedMemorySegment::Remove(bystander->Id());

    mList->WriteText(SharedMemoryList::kOverflowSegment, "0");
    mList->WriteText(SharedMemoryList::kOverflowCount, "1");
    EXPECT_EQ(mList->RecordedOverflowId(), 0);
}

TEST_F(SharedMemoryListTest, TheStatusIsReadAcrossItsTwoByteField) {
    RawView raw(mList->Id());
    struct Case {
        std::string bytes; // from the status field on
        int32_t expected;
    };
    // A status may be longer than its two bytes, so it is read on through address changed and
    // address enabled until a NUL or the end of the six bytes. "4096" thus fills status and
    // address changed, while "1" ends at its own NUL and the flags behind it do not count.
    const Case cases[] = {
        {std::string("0\0"
                     "0\0"
                     "1\0",
                     6),
         kJPStatusAccepted},
        {std::string("-1\0\0"
                     "1\0",
                     6),
         kJPStatusOpen},
        {std::string("4096\0\0", 6), kJPStatusInvalidAddress}, // runs through both address fields
        {std::string("1\0"
                     "1\0"
                     "1\0",
                     6),
         1},
        {std::string("-128\0\0", 6), -128},
        {std::string("40960\0", 6), 40960},
        {std::string("123456", 6), 123456}, // stops at the end of address enabled
        {std::string("\0\0\0\0\0\0", 6), 0},
    };
    for (const Case& c : cases) {
        raw.Put(117828, c.bytes);
        // With all six bytes used by "123456", reading one byte too far would give 1234569.
        raw.Put(117834, "9"); // the PPD path's first byte is never part of it
        EXPECT_EQ(mList->ReadStatus(), c.expected) << c.bytes;
    }
}

TEST_F(SharedMemoryListTest, TheOpenStatusKeepsTheAddressChangedFlag) {
    RawView raw(mList->Id());
    mList->WriteText(SharedMemoryList::kAddressChanged, "1");
    mList->WriteOpenStatus(true);
    // "-1" fills the status field, so its NUL would fall on the flag. The flag's 1 stands there
    // instead, and the reader must take "-11" as the open status, not as minus eleven.
    EXPECT_EQ(raw.At(117828, 4), std::string("-11\0", 4));
    EXPECT_EQ(CString(raw, 117830, 2), "1"); // what the application reads
    EXPECT_EQ(mList->ReadStatus(), kJPStatusOpen);
    raw.Put(117828, std::string("0\0", 2)); // the application's answer
    EXPECT_EQ(mList->ReadStatus(), kJPStatusAccepted);
    mList->MarkClosed();

    // Without a change, the status's NUL empties the flag.
    mList->WriteOpenStatus(false);
    EXPECT_EQ(raw.At(117828, 4), std::string("-1\0\0", 4));
    EXPECT_EQ(mList->ReadStatus(), kJPStatusOpen);
    mList->RestoreStatus();
    // The flag that the open status emptied is 1 again, next to a status of 0.
    EXPECT_EQ(raw.At(117828, 4), std::string("0\0"
                                             "1\0",
                                             4));
}

TEST_F(SharedMemoryListTest, DestructionRemovesTheSegmentAndTheOverflowSegmentsOfOurs) {
    ASSERT_EQ(Create_SharedMemoryList_From_SDMList(*mList, Pairs(205)), 0);
    // 205 pairs put 5 into an overflow segment, so the optional holds an id.
    const int own = *mList->RecordedOverflowId();
    // The application replaced the list and recorded an overflow segment of its
    // own; ours was left to us.
    pid_t application = 0;
    const int theirs = SegmentOfAnotherProcess(std::string("ka\0va\0", 6), &application);
    mList->TrustCreator(application);
    // Only the id changes; the count stays 5, so the field still names an overflow segment.
    mList->WriteNumber(SharedMemoryList::kOverflowSegment, theirs);
    // The id is kept aside because the list is gone when it is checked.
    const int main = mList->Id();

    mList.reset();
    EXPECT_FALSE(SegmentExists(main));
    // No field names this segment any more, so the list must remember by itself the overflow
    // segment it made.
    EXPECT_FALSE(SegmentExists(own));
    EXPECT_FALSE(SegmentExists(theirs));
}
