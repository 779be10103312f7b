/*
 * Tests CEncrypt's buffer wrapping and LoadFirmwareContainer. Buffers are built from random bytes,
 * wrapped with kCheckWord and compared byte for byte after unwrapping; the container tests write
 * files into a temporary folder and check the results and the messages the platform recorded.
 */
#include "app/firmware_container.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/encrypt_buffer.h"
#include "tests/support/random_bytes.h"
#include "tests/support/recording_platform.h"
#include "tests/support/temp_folder.h"

namespace {

// A buffer of single-byte elements holding a copy of v.
CBuf ByteBuf(const std::vector<uint8_t>& v) {
    return CBuf(int(v.size()), 1, v.data(), 1, 10);
}

std::vector<uint8_t> Bytes(const CBuf& b) {
    return std::vector<uint8_t>(b.Data(), b.Data() + b.TotalBytes());
}

class TempDir : public testing::Test {
protected:
    CTempFolder dir;
};

TEST(EncryptBuffer, WrapThenUnwrapInPlace) {
    auto plain = RandomBytes(1000, 5);
    CBuf b = ByteBuf(plain);
    ASSERT_EQ(CEncrypt::WrapBuffer(b, kCheckWord), 1);
    // Wrapping 1000 bytes gives 1008: a wrapped buffer is 8 bytes longer.
    EXPECT_EQ(b.Count(), 1008);
    ASSERT_EQ(CEncrypt::UnwrapBuffer(b, kCheckWord), 1);
    EXPECT_EQ(Bytes(b), plain);
}

TEST(EncryptBuffer, RefusalLeavesTheBufferUntouched) {
    auto plain = RandomBytes(200, 5);
    CBuf b = ByteBuf(plain);
    // Wrapped with a different check word, so unwrapping with kCheckWord has to refuse it.
    CEncrypt::WrapBuffer(b, "OTHERWRD");
    auto box = Bytes(b);
    EXPECT_EQ(CEncrypt::UnwrapBuffer(b, kCheckWord), 0);
    EXPECT_EQ(Bytes(b), box);

    // Four bytes are too short to be a wrapped buffer; unwrapping refuses and leaves them as they
    // were.
    CBuf four = ByteBuf({1, 2, 3, 4});
    EXPECT_EQ(CEncrypt::UnwrapBuffer(four, kCheckWord), 0);
    EXPECT_EQ(Bytes(four), (std::vector<uint8_t>{1, 2, 3, 4}));

    // A borrowed buffer cannot grow or shrink, so it is never rewritten.
    std::vector<uint8_t> mem = plain;
    CBuf borrowed(int(mem.size()), 1, mem.data(), 0, 0);
    EXPECT_EQ(CEncrypt::WrapBuffer(borrowed, kCheckWord), 0);
    EXPECT_EQ(mem, plain);
}

TEST_F(TempDir, LoadsAndUnwrapsAContainerFile) {
    auto plain = RandomBytes(4096, 5);
    CBuf b = ByteBuf(plain);
    CEncrypt::WrapBuffer(b, kCheckWord);
    std::string path = dir.Write("ZT_K318V.eepm", Bytes(b));
    CBuf image;
    EXPECT_EQ(LoadFirmwareContainer(path, image), FirmwareLoad::Ok);
    EXPECT_EQ(Bytes(image), plain);
    EXPECT_TRUE(TestPlatform().Messages().empty());
}

TEST_F(TempDir, FailuresShowTheirMessages) {
    CBuf image;
    std::string missing = dir.Path("none.eepm");
    EXPECT_EQ(LoadFirmwareContainer(missing, image), FirmwareLoad::OpenFailed);
    EXPECT_EQ(LoadFirmwareContainer(dir.Write("bad.eepm", RandomBytes(100, 5)), image),
              FirmwareLoad::DecryptFailed);
    // A folder path opens but cannot be read as a file, which gives ReadFailed.
    EXPECT_EQ(LoadFirmwareContainer(dir.Path(), image), FirmwareLoad::ReadFailed);
    auto m = TestPlatform().Messages();
    // One message per failed load, recorded in call order: open, decrypt, read.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "Failed to open '" + missing + "' !");
    EXPECT_EQ(m[0].icon, MsgIcon::Error);
    EXPECT_EQ(m[1].text, "Can't decrypt the file");
    EXPECT_EQ(m[2].text, "Failed to read '" + dir.Path() + "' !");
}

}  // namespace
