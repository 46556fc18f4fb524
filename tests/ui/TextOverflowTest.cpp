#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Text.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/ShowsWhole.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A white page holding one label, shown in a navigation stack.
class LabelPage : public ViewController {
public:
    Label* label = nullptr;
    Rect labelFrame;
    QString text;
    Font font = Font::systemFontOfSize(17);

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(Color::whiteColor());
        label = new Label(labelFrame);
        label->setFont(font);
        label->setTextColor(Color::blackColor());
        label->setNumberOfLines(0);
        label->setText(text);
        view()->addSubview(label);
    }
};

// The rows of `area` in the picture that hold dark pixels (ink), as the first and last row.
std::pair<int, int> inkRows(const QImage& shot, const QRect& area) {
    int first = -1;
    int last = -1;
    for (int y = std::max(0, area.top()); y <= std::min(shot.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(shot.width() - 1, area.right()); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

} // namespace

TEST(TextLayout, LineFeedsBreakLines) {
    const Font font = Font::systemFontOfSize(12);
    const double line = font.lineHeight();
    ASSERT_GT(line, 0);
    struct Case {
        QString text;
        int lines;
    };
    for (const Case& c : std::vector<Case>{{QStringLiteral("点击二维码\n保存二维码图片"), 2},
                                           {QStringLiteral("点击二维码\r\n保存二维码图片"), 2},
                                           {QStringLiteral("一\n\n三"), 3},
                                           {QStringLiteral("点击二维码保存二维码图片"), 1}}) {
        SCOPED_TRACE(c.text.toStdString());
        const TextBlock block(AttributedString(c.text), font, 300, 0, LineBreakMode::WordWrap);
        EXPECT_EQ(block.lineCount(), c.lines);
        // Lines take whole points each.
        EXPECT_NEAR(boundingRectWithSize(c.text, {300, 1e6}, font).height(), c.lines * line,
                    c.lines);
    }
    // The first line alone is narrower than the text on one line.
    const double twoLines =
        boundingRectWithSize(QStringLiteral("点击二维码\n保存二维码图片"), {300, 1e6}, font)
            .width();
    EXPECT_NEAR(twoLines, sizeWithFont(QStringLiteral("保存二维码图片"), font).width, 1);

    // A one-line label shows the first line and marks the rest as cut.
    const TextBlock first(AttributedString(QStringLiteral("点击二维码\n保存二维码图片")), font, 300,
                          1, LineBreakMode::TruncatingTail);
    EXPECT_EQ(first.lineCount(), 1);
    EXPECT_TRUE(first.isTruncated());
}

TEST(TextLayout, MeasuredSizesAreTheSizesOfTheLinesALabelDraws) {
    // Widths around each text's own one-line width, where a measurement that guesses would break
    // the line elsewhere than the drawing does; each text is measured twice (the second time
    // from what the first one learnt).
    const std::vector<Font> fonts{Font::systemFontOfSize(11), Font::systemFontOfSize(16),
                                  Font::boldSystemFontOfSize(15)};
    const QStringList texts{
        QStringLiteral("阿青"),
        QStringLiteral("同意，第1条评论"),
        QStringLiteral("第12条回复：周末常去的那家奶茶店换了新配方，甜度刚好。"),
        QStringLiteral("2024-04-01 08:00:05"),
        QStringLiteral(" 前面有空格"),
        QStringLiteral("后面有空格 "),
        QStringLiteral("Latin words wrap at spaces, Tiramisu AV"),
        QStringLiteral("中文和English混排"),
        QStringLiteral("表情😀好看👍🏽"),
        QStringLiteral("第一行\n第二行\r\n第三行"),
        QStringLiteral("“引号”（括号）……——破折号"),
        QStringLiteral("，，，。。。！！！（（（括号开头"),
        QStringLiteral("12345678901234567890123456789012345678901234567890"),
        QStringLiteral(
            "第12条回复：周末常去的那家奶茶店换了新配方，甜度刚好，排队的人也少了。"
            "“真的吗？”他问（笑）。《书名》很好！100%推荐，价格25.5元；地址：上海-浦东/张江")};
    for (const Font& font : fonts)
        for (const QString& text : texts) {
            const double oneLine =
                TextBlock(AttributedString(text), font, 0, 1, LineBreakMode::Clip).size().width;
            for (const double width :
                 {oneLine - 1, oneLine, oneLine + 0.5, oneLine + 3, oneLine / 2, oneLine / 3 + 0.3,
                  oneLine / 4 - 0.2, 40.0, 120.0, 230.0, 260.0})
                for (int pass = 0; pass < 2; ++pass) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2 pt, width %3")
                                     .arg(text)
                                     .arg(font.pointSize())
                                     .arg(width)
                                     .toStdString());
                    const TextBlock drawn(AttributedString(text), font, width, 0,
                                          LineBreakMode::WordWrap);
                    const Rect measured = boundingRectWithSize(text, {width, 0}, font);
                    // The same height is the same lines: a line apart would be a line's height.
                    EXPECT_EQ(measured.size, drawn.size())
                        << "measured " << measured.width() << " x " << measured.height()
                        << ", drawn " << drawn.size().width << " x " << drawn.size().height
                        << " in " << drawn.lineCount() << " lines";
                    EXPECT_EQ(
                        sizeWithFont(text, font),
                        TextBlock(AttributedString(text), font, 0, 1, LineBreakMode::Clip).size());
                }
        }
}

TEST(TextLayout, ALabelShowsItsLinesOneUnderTheOther) {
    support::ScreenDriver driver;
    auto page = std::make_shared<LabelPage>();
    page->labelFrame = {20, 40, 280, 60};
    page->font = Font::systemFontOfSize(14);
    page->text = QStringLiteral("点击二维码\n保存二维码图片");
    driver.showInNavigation(page);
    const double line = page->font.lineHeight();
    EXPECT_NEAR(page->label->sizeThatFits({280, 0}).height, 2 * line, 2);

    // Ink in two bands: a blank row between them, the pair centred on the label.
    const QImage shot = driver.grab().convertToFormat(QImage::Format_RGB32);
    const double scale = shot.devicePixelRatio();
    const Rect f = page->label->convertRectToView(page->label->bounds(), nullptr);
    const QRect area(int(f.x() * scale), int(f.y() * scale), int(f.width() * scale),
                     int(f.height() * scale));
    const auto [top, bottom] = inkRows(shot, area);
    ASSERT_GE(top, 0);
    bool gap = false;
    for (int y = top; y <= bottom && !gap; ++y)
        gap = inkRows(shot, QRect(area.left(), y, area.width(), 1)).first < 0;
    EXPECT_TRUE(gap) << "the text shows as one line";
    EXPECT_GT(bottom - top, int(line * scale));
    EXPECT_TRUE(support::showsWhole(driver, page->label));
}

TEST(TextLayout, TextTallerThanItsLabelRunsPastBothEdgesCentred) {
    support::ScreenDriver driver;
    auto page = std::make_shared<LabelPage>();
    // A one-line 17-point text in an 8-point-high label.
    page->labelFrame = {20, 100, 280, 8};
    page->text = QStringLiteral("扫一扫兑换奖品");
    driver.showInNavigation(page);
    Label* label = page->label;
    EXPECT_EQ(label->frame(), (Rect{20, 100, 280, 8}));
    EXPECT_TRUE(support::showsWhole(driver, label));

    const QImage shot = driver.grab().convertToFormat(QImage::Format_RGB32);
    const double scale = shot.devicePixelRatio();
    const Rect f = label->convertRectToView(label->bounds(), nullptr);
    const QRect band(int(f.x() * scale), int((f.y() - 30) * scale), int(f.width() * scale),
                     int((f.height() + 60) * scale));
    const auto [top, bottom] = inkRows(shot, band);
    ASSERT_GE(top, 0);
    // Ink above the frame's top and below its bottom, about as much each way.
    const double frameTop = f.y() * scale;
    const double frameBottom = f.maxY() * scale;
    EXPECT_LT(top, frameTop);
    EXPECT_GT(bottom, frameBottom);
    EXPECT_NEAR((top + bottom) / 2.0, (frameTop + frameBottom) / 2, 4 * scale);
}

TEST(TextLayout, AViewThatCutsATextIsSeen) {
    // The driver's check sees text cut by the label's superview.
    support::ScreenDriver driver;
    auto page = std::make_shared<LabelPage>();
    page->labelFrame = {20, 100, 280, 20};
    page->text = QStringLiteral("兑换奖品时，会自动绑定相关信息");
    driver.showInNavigation(page);
    ASSERT_TRUE(support::showsWhole(driver, page->label));
    auto* band = new View({0, 0, 320, 108});
    page->view()->addSubview(band);
    page->label->removeFromSuperview();
    band->addSubview(page->label);
    driver.settle();
    EXPECT_FALSE(support::showsWhole(driver, page->label));
}
