// A long run of copies holds no more memory than the first: the clipboard keeps only the newest
// picture, and nothing else a copy makes stays behind. Memory is counted as the heap's bytes in
// use, not timed.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <cstddef>
#include <string>

#include <malloc.h>

#include "AppTestSupport.h"
#include "TestFiles.h"
#include "framework/CommandIds.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The bytes the program's heap holds now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator replaces malloc's, whose counts then say nothing.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TEST(CopyMemory, ALongRunOfCopiesStaysFlatAfterTheFirst) {
    TScratchDir scratch;
    TDataDir dir;
    std::string data = "t a b\n";
    for (int i = 0; i < 200; ++i) {
        data +=
            std::to_string(i) + " " + std::to_string(i % 7) + " " + std::to_string(i % 13) + "\n";
    }
    TStartedApp plotix({dir.Write("d.txt", data)});
    const auto copy = [&] {
        plotix.Command(CM_EDITCOPY);
        QCoreApplication::processEvents();
    };
    // The first copies fill what is made once: fonts, glyphs, the encoders' tables.
    for (int i = 0; i < 50; ++i) {
        copy();
    }
    const QPointer<const QMimeData> previous = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(previous);
    const std::size_t warm = HeapInUse();
    constexpr int Copies = 1000;
    for (int i = 0; i < Copies; ++i) {
        copy();
    }
    const std::size_t after = HeapInUse();
    EXPECT_TRUE(previous.isNull()) << "the clipboard let its previous picture go";
    // Each copy keeping as little as 33 bytes would pass the bound.
    EXPECT_LT(after, warm + 32 * 1024) << "from " << warm << " to " << after << " bytes";
    EXPECT_EQ(scratch.Entries(), QStringList{"z$$$$$.WMF"}) << "no temporary file stays";
}

}  // namespace
