#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace varo {
namespace {

// Without an installed icon theme the window takes the icon built into the program, drawn
// for each size rather than scaled from one.
TEST(WindowIconTest, TheProgramCarriesItsIconInEverySize) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Opaque drawing in the middle, transparent corners.
        EXPECT_GT(qAlpha(image.pixel(size / 2, size / 2)), 200);
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
    }
}

}  // namespace
}  // namespace varo
