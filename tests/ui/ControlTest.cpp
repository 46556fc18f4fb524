/*
 * Tests for Button, Label, text measuring and shaping, Font family matching, ImageView and Image.
 * solid() makes a red image whose pixel size can differ from its point size through the scale
 * argument. The Button tests cover per-state fallback to Normal, the order of tap events, image
 * and title layout, and when the button's label and image view get made. The text tests measure
 * with boundingRectWithSize and sizeWithFont, and compare painted ellipses. They also check that
 * laysOutWithoutShaping only accepts text that lays out the same, glyph for glyph, with and
 * without Qt's shaper. The Font tests start readSystemFontsInBackground and check what the fonts
 * drawn then are.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "support/TestEnvironment.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace ui;

namespace {
// Point size is pixels divided by scale: solid(40, 40, 2.0) is 20 × 20 points.
Image solid(int w, int h, double scale = 1.0) {
    QImage pixels(w, h, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    return Image(pixels, scale);
}
} // namespace

// Only the Normal title, the Selected colour and the Disabled title are set. Every other
// state/value pair must fall back to the Normal value: selected keeps "首页" but turns white, and
// disabled shows "不可用" in the Normal gray.
TEST(Button, StateValuesFallBackToNormal) {
    Button button({0, 0, 100, 40});
    button.setTitle(QStringLiteral("首页"));
    button.setTitleColor(Color::grayColor());
    button.setTitleColor(Color::whiteColor(), ControlState::Selected);
    button.setTitle(QStringLiteral("不可用"), ControlState::Disabled);

    struct Case {
        bool selected, enabled;
        QString title;
        Color color;
    };
    const std::vector<Case> cases = {
        {false, true, QStringLiteral("首页"), Color::grayColor()},
        {true, true, QStringLiteral("首页"), Color::whiteColor()},
        {false, false, QStringLiteral("不可用"), Color::grayColor()},
    };
    for (const auto& c : cases) {
        button.setSelected(c.selected);
        button.setEnabled(c.enabled);
        EXPECT_EQ(button.currentTitle(), c.title);
        EXPECT_EQ(button.currentTitleColor(), c.color);
        // The label must show the current title too, not just report it.
        EXPECT_EQ(button.titleLabel()->text(), c.title);
    }
}

TEST(Button, TapSendsTouchDownThenTouchUpInsideAndNothingWhenDisabled) {
    Button button({0, 0, 100, 40});
    std::vector<QString> seen;
    button.addTarget([&] { seen.push_back(QStringLiteral("down")); }, ControlEvent::TouchDown);
    button.addTarget([&] { seen.push_back(QStringLiteral("up")); }, ControlEvent::TouchUpInside);

    // A delivered tap returns true, sends TouchDown before TouchUpInside, and leaves the button
    // unhighlighted afterwards.
    EXPECT_TRUE(button.performTap());
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("down"), QStringLiteral("up")}));
    EXPECT_FALSE(button.isHighlighted());

    button.setEnabled(false);
    // A disabled button refuses the tap and sends neither event.
    EXPECT_FALSE(button.performTap());
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Button, TouchDownActionThatHidesTheButtonStopsTheTouchUp) {
    Button button({0, 0, 100, 40});
    int ups = 0;
    // Hiding the button from within its own TouchDown handler must cancel the TouchUpInside of the
    // same tap.
    button.addTarget([&] { button.setHidden(true); }, ControlEvent::TouchDown);
    button.addTarget([&] { ++ups; }, ControlEvent::TouchUpInside);
    button.performTap();
    EXPECT_EQ(ups, 0);
}

TEST(Button, ImageAndTitleAreCentredAndInsetsShiftThem) {
    Button button({0, 0, 100, 40});
    // A 20-point image centred in 100 × 40: x = (100 − 20) / 2 = 40, y = (40 − 20) / 2 = 10.
    button.setImage(solid(40, 40, 2.0)); // 20 x 20 points
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame(), Rect(40, 10, 20, 20));

    // A left inset of −10 widens the image's rect by 10 points to the left, so the centred image
    // moves 5 points: x 40 → 35.
    button.setImageEdgeInsets({0, -10, 0, 0});
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame(), Rect(35, 10, 20, 20));

    button.setTitle(QStringLiteral("返回"));
    button.layoutIfNeeded();
    const Rect title = button.titleLabel()->frame();
    const Rect image = button.imageView()->frame();
    EXPECT_GT(title.width(), 0);
    // The expected 5-point gap is the 5-point shift the image's inset gave the image alone.
    EXPECT_NEAR(title.x(), image.maxX() + 5, 1e-6); // the title insets do not move by -10
    EXPECT_NEAR(title.midY(), 20, 1e-6);
}

namespace {
class TabButton : public Button {
public:
    using Button::Button;
    // Both rects come from the bounds and ignore the content rect.
    Rect imageRectForContentRect(const Rect&) const override {
        return {0, 3, bounds().width(), bounds().height() * 0.6};
    }
    Rect titleRectForContentRect(const Rect&) const override {
        const double h = bounds().height();
        return {0, h * 0.6 - 5, bounds().width(), h - (h * 0.6 - 5)};
    }
};
} // namespace

TEST(Button, SubclassesPlaceImageAndTitleThemselves) {
    TabButton button({0, 0, 80, 49});
    button.setTitle(QStringLiteral("兑奖"));
    button.setImage(solid(20, 20));
    button.layoutIfNeeded();
    // For 80 × 49: the image is 49 × 0.6 = 29.4 high at y 3, and the title starts at 29.4 − 5 =
    // 24.4 with height 49 − 24.4 = 24.6. nearlyEqual is used because these products are not exact
    // in binary.
    EXPECT_TRUE(nearlyEqual(button.imageView()->frame(), {0, 3, 80, 29.4}));
    EXPECT_TRUE(nearlyEqual(button.titleLabel()->frame(), {0, 24.4, 80, 24.6}));
}

// A button has the label and the image view its content needs, made when first given content
// or first asked for: the image view below the label, both below the views added to the button.
TEST(Button, MakesTheViewsOfItsContentWhenItHasSome) {
    struct Case {
        const char* name;
        std::function<void(Button&)> fill;
        QStringList subviews; // from the bottom: "image", "title", "added"
    };
    const std::vector<Case> cases = {
        {"nothing", [](Button&) {}, {}},
        {"a background alone", [](Button& b) { b.setBackgroundImage(solid(4, 4)); }, {}},
        {"a title", [](Button& b) { b.setTitle(QStringLiteral("签到")); }, {"title"}},
        {"an image", [](Button& b) { b.setImage(solid(4, 4)); }, {"image"}},
        {"a pressed title alone",
         [](Button& b) { b.setTitle(QStringLiteral("按下"), ControlState::Highlighted); },
         {}},
        {"a view, then a title and an image",
         [](Button& b) {
             // The view is added first, yet the content views go beneath it, with the image below
             // the title whatever order they were made in.
             b.addSubview(new View({0, 0, 4, 4}));
             b.setTitle(QStringLiteral("签到"));
             b.setImage(solid(4, 4));
         },
         {"image", "title", "added"}},
        {"a font before its title",
         [](Button& b) {
             // Asking for titleLabel() makes the label before the view is added, and it still ends
             // up below that view.
             b.titleLabel()->setFont(Font::systemFontOfSize(12));
             b.addSubview(new View({0, 0, 4, 4}));
             b.setTitle(QStringLiteral("签到"));
         },
         {"title", "added"}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case's name, since all the cases run in one test.
        SCOPED_TRACE(c.name);
        Button button({0, 0, 80, 40});
        c.fill(button);
        button.layoutIfNeeded();
        QStringList kinds;
        for (View* view : button.subviews())
            kinds << (qobject_cast<Label*>(view)       ? "title"
                      : qobject_cast<ImageView*>(view) ? "image"
                                                       : "added");
        EXPECT_EQ(kinds, c.subviews);
        if (c.subviews.contains("title")) {
            EXPECT_EQ(button.titleLabel()->text(), QStringLiteral("签到"));
            EXPECT_FALSE(button.titleLabel()->isHidden());
        }
    }
    // Pressed, the title of that state is shown.
    Button pressed({0, 0, 80, 40});
    pressed.setTitle(QStringLiteral("按下"), ControlState::Highlighted);
    pressed.setHighlighted(true);
    pressed.layoutIfNeeded();
    EXPECT_EQ(pressed.titleLabel()->text(), QStringLiteral("按下"));
    EXPECT_FALSE(pressed.titleLabel()->isHidden());
}

TEST(Label, MoreTextMeasuresTaller) {
    const Font font = Font::systemFontOfSize(13);
    const QString one = QStringLiteral("柯梵社会员账户可以直接登录");
    const Rect single = boundingRectWithSize(one, {300, 1000}, font);
    const Rect triple = boundingRectWithSize(one + one + one + one, {300, 1000}, font);

    EXPECT_GT(single.height(), 0);
    EXPECT_LE(single.width(), 300);
    // Four copies of the text at width 300 must take at least twice the height of one.
    EXPECT_GE(triple.height(), 2 * single.height());
    // An empty string measures as a null Rect.
    EXPECT_EQ(boundingRectWithSize(QString(), {300, 1000}, font), Rect());
    // The height limit caps the result even when the text would need more.
    EXPECT_LE(boundingRectWithSize(one + one + one, {300, 20}, font).height(), 20);
}

TEST(Label, SizeThatFitsHonoursTheLineLimit) {
    Label label({0, 0, 100, 20});
    label.setFont(Font::systemFontOfSize(15));
    label.setText(QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    // A height of 0 places no height limit. Setting the line count to 0 lifts the line limit, as
    // the taller result shows.
    const Size oneLine = label.sizeThatFits({100, 0});
    label.setNumberOfLines(0);
    const Size anyLines = label.sizeThatFits({100, 0});

    EXPECT_LE(oneLine.width, 100);
    EXPECT_GT(anyLines.height, oneLine.height);
    // Heights come back rounded up to whole points.
    EXPECT_EQ(anyLines.height, std::ceil(anyLines.height));
}

TEST(Label, OneLineTooLongEndsWithAnEllipsisInsteadOfACutCharacter) {
    const Font font = Font::systemFontOfSize(15);
    const QString text = QStringLiteral("一二三四五六七八九十");
    const QString shown = QStringLiteral("一二…");
    // These two checks fix the expected cut for this font: "一二…" fits in 55 points, while "一二三…"
    // does not.
    ASSERT_LE(sizeWithFont(shown, font).width, 55);
    ASSERT_GT(sizeWithFont(QStringLiteral("一二三…"), font).width, 55);
    auto painted = [&](const QString& content) {
        Label label({0, 0, 55, 20});
        label.setFont(font);
        label.setText(content);
        return label.grab().toImage();
    };

    EXPECT_TRUE(TextBlock(AttributedString(text), font, 55, 1, LineBreakMode::TruncatingTail)
                    .isTruncated());
    // Pixel-for-pixel equal images mean the label cut after two characters and drew the ellipsis,
    // rather than clipping a partly drawn third character.
    EXPECT_EQ(painted(text), painted(shown));
}

TEST(Label, ChineseInANamedLatinFamilyComesFromTheSystemFamily) {
    const Font counter = Font::fontWithName(QStringLiteral("Helvetica"), 50);
    QTextLayout layout(QStringLiteral("加载中 123"), counter.toQFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    // Collects the family of each glyph run the layout actually used.
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    // Digits keep the named family's look; the Chinese is the system family's, never a
    // Japanese face's.
    const QString latin = QFontInfo(QFont(QStringLiteral("Helvetica"))).family();
    families.sort();
    // Exactly two families are expected: the system family and whatever Helvetica resolves to on
    // this machine.
    QStringList expected{Font::systemFamily(), latin};
    expected.sort();
    EXPECT_EQ(families, expected);
}

// A named family is drawn in the family Qt's own matching gives for it, and the characters its
// face has are the ones that face has: asked for when first used, or matched early by the
// start's worker (names no other test uses, so that the worker's answers are the ones taken).
TEST(Font, ANamedFamilyIsTheInstalledFamilyTheMatcherGivesWithItsFacesCharacters) {
    const QStringList early = {QStringLiteral("Courier"), QStringLiteral("Times"),
                               QStringLiteral("No Such Family 91c2")};
    // These names are matched by the background worker; the others below are matched on first use.
    Font::readSystemFontsInBackground(early);
    const QString characters = QStringLiteral("09aZ,.%—…加载中的€\u00e9\u0416");
    for (const QString& name : QStringList{QStringLiteral("Helvetica"), QStringLiteral("Arial"),
                                           QStringLiteral("DejaVu Sans"), Font::systemFamily(),
                                           QStringLiteral("No Such Family 7f3a")} +
                                   early) {
        const Font font = Font::fontWithName(name, 30);
        const QString drawn = font.toQFont().families().constFirst();
        // The family drawn must be the one Qt's own matching gives for the name, including for a
        // name no installed font has.
        EXPECT_EQ(drawn, QFontInfo(QFont(name)).family()) << name.toStdString();
        QFont alone = font.toQFont();
        // Limited to the drawn family alone, so that QRawFont reports that face's characters
        // without fallback to other families.
        alone.setFamilies({drawn});
        const QRawFont face = QRawFont::fromFont(alone);
        for (const QChar c : characters)
            EXPECT_EQ(font.namedFamilyHasCharacter(c.unicode()), face.supportsCharacter(c))
                << name.toStdString() << " " << QString(c).toStdString();
    }
    // The system font answers false here even for 加.
    EXPECT_FALSE(Font::systemFontOfSize(30).namedFamilyHasCharacter(U'加'));
}

// A font first used while the start's worker still reads the font configuration waits for the
// worker, rather than have the configuration read a second time beside it.
TEST(Font, AFontFirstUsedWhileTheStartReadsTheConfigurationWaitsForIt) {
    // Held through a shared_ptr so the callback's copy stays valid whenever the worker runs it.
    auto read = std::make_shared<std::atomic<bool>>(false);
    Font::readSystemFontsInBackground({}, [read] {
        // A reading that takes its time.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        read->store(true);
    });
    // The first font use after starting the worker must block until its callback finishes, so
    // `read` is already true on the next line.
    const QFont font = Font::systemFontOfSize(14).toQFont();
    EXPECT_TRUE(read->load());
    EXPECT_EQ(font.families().constFirst(), Font::systemFamily());
}

namespace {
// Glyphs and their positions of one line of `text` in `font`.
std::vector<std::pair<quint32, QPointF>> shapedGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    // A very wide line keeps the pair on one line, so positions compare without wrapping.
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    std::vector<std::pair<quint32, QPointF>> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const auto indexes = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.emplace_back(indexes[i], positions[i]);
    }
    return glyphs;
}
} // namespace

TEST(Text, TextsLeftUnshapedLayOutAsTheShaperWouldInBothWeights) {
    QString characters =
        QStringLiteral("问卷调查兑奖我的首页讨论组活动中心加载中会员金币邀请好友已有条"
                       "，。、；：？！“”‘’（）《》【】「」…·～％＋－／￥");
    // Adds all printable ASCII, 0x20 through 0x7E.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        characters += QChar(c);
    characters += QStringLiteral("—");
    int compared = 0;
    for (const Font& font : {Font::systemFontOfSize(13), Font::boldSystemFontOfSize(17),
                             Font::fontWithName(QStringLiteral("Helvetica"), 50)}) {
        QFont unshaped = font.toQFont();
        // The same font with shaping turned off, as the reference for the unshaped layout.
        unshaped.setStyleStrategy(
            QFont::StyleStrategy(unshaped.styleStrategy() | QFont::PreferNoShaping));
        for (const QChar a : characters) {
            for (const QChar b : characters) {
                const QString pair = QString(a) + b;
                // Only pairs the predicate accepts are compared. For each of those, glyphs and
                // positions must equal what the shaper gives.
                if (!laysOutWithoutShaping(pair, font))
                    continue;
                ++compared;
                // ASSERT stops at the first mismatch instead of reporting thousands of failures.
                ASSERT_EQ(shapedGlyphs(pair, font.toQFont()), shapedGlyphs(pair, unshaped))
                    << pair.toStdString() << (font.isBold() ? " bold" : "");
            }
        }
    }
    // Guards against a predicate that rejects nearly everything and so passes trivially.
    EXPECT_GT(compared, 10000);

    struct Case {
        QString text;
        Font font;
        bool unshaped;
    };
    const Case cases[] = {
        {QStringLiteral("正在赚奖品的会员已有 12,345 人（3.5%）"), Font::systemFontOfSize(15),
         true},
        {QStringLiteral("AV 会员"), Font::systemFontOfSize(15), false},
        {QStringLiteral("等等——"), Font::systemFontOfSize(15), false},
        {QStringLiteral("完成.\""), Font::systemFontOfSize(15), false},
        {QStringLiteral("加载中"), Font::fontWithName(QStringLiteral("Helvetica"), 50), true},
        {QStringLiteral("加载中 12"), Font::fontWithName(QStringLiteral("Helvetica"), 50), false},
    };
    // Each case fixes the predicate's answer for one mixed text. For the Helvetica font, the
    // Chinese alone is accepted but Chinese followed by digits is not.
    for (const auto& c : cases)
        EXPECT_EQ(laysOutWithoutShaping(c.text, c.font), c.unshaped) << c.text.toStdString();
}

TEST(Label, AttributedTextKeepsItsCharactersAndRuns) {
    Label label;
    AttributedString text(QStringLiteral("去绑定手机去绑定"));
    // The range {0, 3} colours the first three characters, so index 1 has the colour and index 5
    // has none.
    text.addForegroundColor(Color::rgb(243, 74, 81), {0, 3});
    label.setAttributedText(text);

    EXPECT_EQ(label.text(), QStringLiteral("去绑定手机去绑定"));
    EXPECT_EQ(label.attributedText().foregroundColorAt(1), Color::rgb(243, 74, 81));
    EXPECT_FALSE(label.attributedText().foregroundColorAt(5).has_value());
}

TEST(ImageView, ContentModesPlaceTheImage) {
    const Rect b(0, 0, 100, 50);
    struct Case {
        ContentMode mode;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {ContentMode::ScaleToFill, {0, 0, 100, 50}},
        {ContentMode::ScaleAspectFit, {25, 0, 50, 50}},
        {ContentMode::ScaleAspectFill, {0, -25, 100, 100}},
        {ContentMode::Center, {40, 15, 20, 20}},
        {ContentMode::TopLeft, {0, 0, 20, 20}},
    };
    // For a 20 × 20 image in 100 × 50: AspectFit scales by 50/20 = 2.5 to 50 × 50 at x 25;
    // AspectFill scales by 100/20 = 5 to 100 × 100 at y −25. Center gives (40, 15) and TopLeft
    // gives (0, 0), both unscaled.
    for (const auto& c : cases)
        EXPECT_EQ(ImageView::imageRectFor({20, 20}, b, c.mode), c.expected) << int(c.mode);
}

TEST(ImageView, FramesFromASourceAreMadeWhenFirstShown) {
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    std::vector<int> made;
    ImageView view({0, 0, 10, 10});
    // Frames come from a callback by index rather than as ready images, and the callback logs each
    // index it is asked for.
    view.setAnimationImages(int(colours.size()), [&](int index) {
        made.push_back(index);
        QImage pixels(10, 10, QImage::Format_ARGB32);
        pixels.fill(colours.at(index));
        return Image(pixels);
    });
    EXPECT_TRUE(made.empty()) << "nothing is made before it is shown";

    view.startAnimating();
    // Drawing while animating makes only the frame shown, which is frame 0, red.
    EXPECT_EQ(view.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(made, std::vector<int>{0}) << "the shown frame alone is made";

    // Asking for the whole list makes the frames not yet made. The grab after it must make none
    // again, so `made` ends as 0, 1, 2, 3 with no repeats.
    const QList<Image>& frames = view.animationImages();
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(frames.at(2).toQImage().pixelColor(0, 0), QColor(Qt::blue));
    view.grab();
    EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3})) << "each frame is made once";
}

TEST(Image, NamedImagesCarryTheirScaleAndJpegDataHonoursQuality) {
    const Image missing = Image::imageNamed(QStringLiteral("no-such-picture"));
    EXPECT_TRUE(missing.isNull());

    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const Image image(photo, 2.0);
    // 64 × 48 pixels at scale 2 are 32 × 24 points.
    EXPECT_EQ(image.size(), Size(32, 24));
    const QByteArray best = image.jpegData(1.0);
    const QByteArray small = image.jpegData(0.1);
    // Encoded data begins with the JPEG start-of-image marker, FF D8.
    EXPECT_TRUE(best.startsWith("\xff\xd8"));
    EXPECT_LT(small.size(), best.size());
    // An image read from data has scale 1, so its size in points equals its pixel size.
    EXPECT_EQ(Image::imageWithData(best).size(), Size(64, 48));
}
