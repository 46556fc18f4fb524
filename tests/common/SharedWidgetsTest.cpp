/*
 * Tests the shared widgets by building them directly and reading back their frames, colours,
 * texts, images and tap behaviour; no server is involved. The factory and button tests check the
 * exact properties each constructor sets. The sheet and menu tests first make a key window,
 * because these views are placed in a window and taken out of it again. The later tests pin down
 * layout numbers that other screens rely on: the sheet's bottom placement, the menu's rect, the
 * red-highlight range and the input row's fixed heights.
 */
#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/IWPopMenu.h"
#include "common/widgets/NSStringExtension.h"
#include "common/widgets/NoHighLightedButton.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "common/widgets/XJBarButtonItem.h"
#include "common/widgets/YXControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

TEST(YXControl, FactoriesGiveTheDocumentedViews) {
    // With a colour the factory sets both the frame and the background, and this check pins
    // AppColors::band to (243, 244, 249). Without one the background stays clear.
    std::unique_ptr<ui::View> view(
        YXControl::createViewWithFrame({0, 0, 320, 10}, AppColors::band));
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 10));
    EXPECT_EQ(view->backgroundColor(), ui::Color(243, 244, 249));
    std::unique_ptr<ui::View> plain(YXControl::createViewWithFrame({1, 2, 3, 4}));
    EXPECT_TRUE(plain->backgroundColor().isClear());

    // The label factory sets the frame, a system font of the given size and the text. It also
    // allows unlimited lines (0), wraps by character and aligns left.
    std::unique_ptr<ui::Label> label(
        YXControl::createLabelWithFrame({15, 0, 200, 40}, 13.5, QStringLiteral("金币明细")));
    EXPECT_EQ(label->frame(), ui::Rect(15, 0, 200, 40));
    EXPECT_EQ(label->font(), ui::Font::systemFontOfSize(13.5));
    EXPECT_EQ(label->text(), QStringLiteral("金币明细"));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::CharWrap);
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Left);

    // The image-view factory loads the named image and turns on user interaction.
    std::unique_ptr<ui::ImageView> image(
        YXControl::createImageViewFrame({0, 0, 60, 60}, QStringLiteral("VideoReply")));
    EXPECT_FALSE(image->image().isNull());
    EXPECT_TRUE(image->isUserInteractionEnabled());
}

TEST(YXControl, ButtonWithoutTitleOrImagesStillSendsItsAction) {
    int taps = 0;
    // With an empty title and empty image names the button is Custom, has no title or image and a
    // black normal title, and a tap still runs the block exactly once.
    std::unique_ptr<ui::Button> bare(YXControl::createButtonWithFrame(
        {0, 0, 44, 44}, QString(), QString(), QString(), [&] { ++taps; }));
    EXPECT_EQ(bare->buttonType(), ui::ButtonType::Custom);
    EXPECT_TRUE(bare->currentTitle().isEmpty());
    EXPECT_TRUE(bare->currentImage().isNull());
    EXPECT_EQ(bare->titleColorForState(ui::ControlState::Normal), ui::Color::blackColor());
    bare->performTap();
    EXPECT_EQ(taps, 1);

    // Here the second and third names become the normal image and background image, and a null
    // action is accepted.
    std::unique_ptr<ui::Button> full(YXControl::createButtonWithFrame(
        {0, 0, 60, 60}, QStringLiteral("拍照"), QStringLiteral("Task_TakeFromCamera.png"),
        QStringLiteral("localVideo"), nullptr));
    EXPECT_EQ(full->titleForState(ui::ControlState::Normal), QStringLiteral("拍照"));
    EXPECT_FALSE(full->imageForState(ui::ControlState::Normal).isNull());
    EXPECT_FALSE(full->backgroundImageForState(ui::ControlState::Normal).isNull());
}

TEST(NoHighLightedButton, ImageIsNotDarkenedWhenPressed) {
    // NoHighLightedButton turns off highlight darkening and is a Custom button.
    NoHighLightedButton button({0, 0, 80, 80});
    EXPECT_FALSE(button.adjustsImageWhenHighlighted());
    EXPECT_EQ(button.buttonType(), ui::ButtonType::Custom);
}

TEST(XJBarButtonItem, TitleIsWhiteThirteenPointAlsoAfterAChange) {
    XJBarButtonItem item(QStringLiteral("保存"), ui::BarButtonItem::Style::Plain, nullptr);
    // The loop sets the initial title once more and then a new one, checking that the 13-point
    // white style holds after every setTitle.
    for (const QString& title : {QStringLiteral("保存"), QStringLiteral("完成")}) {
        item.setTitle(title);
        EXPECT_EQ(item.title(), title);
        EXPECT_EQ(item.titleTextAttributes().font, ui::Font::systemFontOfSize(13));
        EXPECT_EQ(item.titleTextAttributes().foregroundColor, ui::Color::whiteColor());
    }
}

TEST(PhotoSourceSelectView, PopTypeChoosesThePairOfChoices) {
    struct Case {
        int popType;
        QString first;
        QString firstImage;
        QString second;
        QString secondImage;
    };
    // popType 0 and 3 give the same camera and album pair, 1 gives the reply pair, and 2 gives the
    // video pair.
    const std::vector<Case> cases = {
        {0, QStringLiteral("拍照"), QStringLiteral("Task_TakeFromCamera.png"),
         QStringLiteral("相册"), QStringLiteral("Task_TakePictureFromAlum.png")},
        {3, QStringLiteral("拍照"), QStringLiteral("Task_TakeFromCamera.png"),
         QStringLiteral("相册"), QStringLiteral("Task_TakePictureFromAlum.png")},
        {1, QStringLiteral("图文回复"), QStringLiteral("Task_TakePictureFromAlum.png"),
         QStringLiteral("视频回复"), QStringLiteral("VideoReply")},
        {2, QStringLiteral("拍摄"), QStringLiteral("VideoReply"), QStringLiteral("本地视频上传"),
         QStringLiteral("localVideo")},
    };
    // One sheet is re-set through every case, so each setPopType must overwrite the labels and
    // button images the previous one set.
    std::unique_ptr<PhotoSourceSelectView> sheet(PhotoSourceSelectView::photoView());
    for (const auto& c : cases) {
        sheet->setPopType(c.popType);
        EXPECT_EQ(sheet->popType(), c.popType);
        EXPECT_EQ(sheet->firstLabel()->text(), c.first);
        EXPECT_EQ(sheet->secondLabel()->text(), c.second);
        EXPECT_EQ(sheet->cameraButton()->imageForState(ui::ControlState::Normal),
                  ui::Image::imageNamed(c.firstImage));
        EXPECT_EQ(sheet->albumButton()->imageForState(ui::ControlState::Normal),
                  ui::Image::imageNamed(c.secondImage));
        // The image is checked to exist, so the equality above is not one between two null images.
        EXPECT_FALSE(ui::Image::imageNamed(c.secondImage).isNull());
    }
}

TEST(PhotoSourceSelectView, ShownOverAHalfBlackCoverAndReportsTheWiredChoice) {
    ui::Window window;
    // The window is made key and visible before the sheet is shown in it.
    window.makeKeyAndVisible();
    auto* host = new ui::View({0, 0, 320, 568});
    window.addSubview(host);

    // showOnView places a sheet 160 points high at the bottom of the 568-point host: 568 minus 160
    // gives y 408.
    PhotoSourceSelectView* sheet = PhotoSourceSelectView::showOnView(host, 2);
    QString chosen;
    // The test wires its own actions to the sheet's buttons, and cancel dismisses the sheet.
    sheet->cameraButton()->addTarget([&] { chosen = QStringLiteral("camera"); },
                                     ui::ControlEvent::TouchUpInside);
    sheet->albumButton()->addTarget([&] { chosen = QStringLiteral("album"); },
                                    ui::ControlEvent::TouchUpInside);
    sheet->cancelButton()->addTarget([&] { sheet->dismiss(); }, ui::ControlEvent::TouchUpInside);

    EXPECT_EQ(sheet->frame(), ui::Rect(0, 408, 320, 160));
    ASSERT_NE(sheet->cover(), nullptr);
    // The cover fills the host's bounds in black at alpha 0.5 and sits below the sheet in the
    // subview order, the only two subviews.
    EXPECT_EQ(sheet->cover()->frame(), host->bounds());
    EXPECT_EQ(sheet->cover()->backgroundColor(), ui::Color::blackColor());
    EXPECT_DOUBLE_EQ(sheet->cover()->alpha(), 0.5);
    const auto order = host->subviews();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], sheet->cover());
    EXPECT_EQ(order[1], sheet);
    // All three buttons lie within the sheet's 160-point height.
    for (ui::View* part : {static_cast<ui::View*>(sheet->cameraButton()),
                           static_cast<ui::View*>(sheet->albumButton()),
                           static_cast<ui::View*>(sheet->cancelButton())})
        EXPECT_LE(part->frame().maxY(), 160);
    EXPECT_EQ(sheet->cancelButton()->currentTitle(), QStringLiteral("取消"));

    sheet->albumButton()->performTap();
    EXPECT_EQ(chosen, QStringLiteral("album"));
    sheet->cameraButton()->performTap();
    EXPECT_EQ(chosen, QStringLiteral("camera"));

    // Cancel's dismiss takes both the sheet and its cover off the host.
    sheet->cancelButton()->performTap();
    EXPECT_TRUE(host->subviews().empty());
}

TEST(IWPopMenu, ShowsTheContentAtTheRectOverTheWholeWindow) {
    ui::Window window;
    window.makeKeyAndVisible();
    auto* content = new ui::View({0, 0, 120, 90});
    auto* menu = new IWPopMenu(content);

    // The menu spreads over the whole window with a clear cover, and the content sits inside a
    // container placed at the rect given.
    menu->showRect({190, 64, 120, 90});

    EXPECT_EQ(menu->superview(), &window);
    EXPECT_EQ(menu->frame(), window.bounds());
    EXPECT_EQ(menu->cover()->frame(), menu->bounds());
    EXPECT_TRUE(menu->cover()->backgroundColor().isClear());
    EXPECT_EQ(menu->container()->frame(), ui::Rect(190, 64, 120, 90));
    EXPECT_TRUE(menu->container()->isUserInteractionEnabled());
    EXPECT_EQ(content->superview(), menu->container());
    EXPECT_EQ(menu->contentView(), content);
}

TEST(IWPopMenu, ReportsTheEntryChosenAndATapOutsideCloses) {
    ui::Window window;
    window.makeKeyAndVisible();
    struct Run {
        bool tapEntry;
        QString chosen;
    };
    // One run taps the entry, whose action dismisses the menu; the other taps the cover, which
    // closes it without a choice.
    for (Run run : {Run{true, QStringLiteral("邀请好友")}, Run{false, QString()}}) {
        auto* content = new ui::View({0, 0, 120, 44});
        auto* entry = new ui::Button({0, 0, 120, 44});
        content->addSubview(entry);
        // A QPointer shows when the menu object itself is deleted.
        QPointer<IWPopMenu> menu = new IWPopMenu(content);
        QString chosen;
        int dismissals = 0;
        QObject::connect(menu, &IWPopMenu::dismissed, [&] { ++dismissals; });
        entry->addTarget(
            [&] {
                chosen = QStringLiteral("邀请好友");
                menu->dismiss();
            },
            ui::ControlEvent::TouchUpInside);
        menu->showRect({190, 64, 120, 44});

        if (run.tapEntry)
            entry->performTap();
        else
            menu->cover()->performTap();
        // A second dismiss must not emit dismissed again, so the count stays 1.
        menu->dismiss(); // a second dismiss does nothing

        EXPECT_EQ(chosen, run.chosen);
        EXPECT_EQ(dismissals, 1);
        // Right after dismissal the menu is off the window but still exists; it is deleted later,
        // so the test waits for the QPointer to clear.
        EXPECT_EQ(menu->superview(), nullptr);
        EXPECT_TRUE(support::waitUntil([&] { return menu.isNull(); }));
    }
}

TEST(NSStringExtension, OnlyTheFirstOccurrenceOfThePartIsRed) {
    // The part is four characters long, so indexes 0 to 3 are red. Index 4 is the comma, and index
    // 5 begins the second occurrence, which gets no colour.
    const ui::AttributedString text = NSStringExtension::attributedStringFromNString(
        QStringLiteral("绑定手机，绑定手机"), QStringLiteral("绑定手机"));
    EXPECT_EQ(text.string(), QStringLiteral("绑定手机，绑定手机"));
    EXPECT_EQ(text.foregroundColorAt(0), AppColors::red);
    EXPECT_EQ(text.foregroundColorAt(3), AppColors::red);
    EXPECT_EQ(text.foregroundColorAt(4), std::nullopt);
    EXPECT_EQ(text.foregroundColorAt(5), std::nullopt);

    // A part that does not occur gives no colour runs at all.
    EXPECT_TRUE(
        NSStringExtension::attributedStringFromNString(QStringLiteral("abc"), QStringLiteral("x"))
            .runs()
            .empty());
}

TEST(CommenInputView, RowIsBuiltOnceFromItsHeight) {
    // Built with height 44, the row stacks a 0.5-point top line, a 43-point field at y 0.5 and a
    // 0.5-point bottom line at y 43.5, which adds up to 44. Its lines and field are 320 wide
    // though the frame is 300.
    CommenInputView row({0, 100, 300, 44});

    EXPECT_EQ(row.backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(row.topLine()->frame(), ui::Rect(0, 0, 320, 0.5));
    EXPECT_EQ(row.topLine()->backgroundColor(), AppColors::hairLine);
    EXPECT_EQ(row.textField()->frame(), ui::Rect(0, 0.5, 320, 43));
    EXPECT_EQ(row.textField()->borderStyle(), ui::TextBorderStyle::None);
    EXPECT_EQ(row.textField()->leftViewMode(), ui::TextFieldViewMode::Always);
    // Side views are centred on the field's 43 points, as the platform places them.
    EXPECT_EQ(row.textField()->leftView()->frame(), ui::Rect(0, -0.5, 15, 44));
    EXPECT_EQ(row.bottomLine()->frame(), ui::Rect(0, 43.5, 320, 0.5));
    EXPECT_EQ(row.bottomLine()->backgroundColor(), AppColors::hairLine);

    // A later frame of height 60 lays nothing out again: the field and the bottom line keep their
    // first frames.
    row.setFrame({0, 100, 320, 60});
    EXPECT_EQ(row.textField()->frame(), ui::Rect(0, 0.5, 320, 43));
    EXPECT_EQ(row.bottomLine()->frame(), ui::Rect(0, 43.5, 320, 0.5));
}

TEST(CommenInputView, LeftTitleKeepsThePlaceholderAndMovesTheInputTo70) {
    CommenInputView row({0, 0, 320, 44});
    row.setPlaceHolder(QStringLiteral("请输入手机号"));
    // Before a title, the text starts at x 15, the width of the default side view.
    EXPECT_DOUBLE_EQ(row.textField()->textRectForBounds(row.textField()->bounds()).x(), 15);

    // Setting a title replaces the side view without touching the placeholder.
    row.setLeftTitle(QStringLiteral("手机号"));

    EXPECT_EQ(row.placeHolder(), QStringLiteral("请输入手机号"));
    EXPECT_EQ(row.textField()->placeholder(), QStringLiteral("请输入手机号"));
    EXPECT_EQ(row.leftTitle(), QStringLiteral("手机号"));
    ui::View* left = row.textField()->leftView();
    // The side view widens to 70 and holds one grey 15-point label at x 15, 50 wide, so 15 + 50 =
    // 65 leaves a 5-point gap before the text at 70.
    EXPECT_EQ(left->frame(), ui::Rect(0, -0.5, 70, 44));
    ASSERT_EQ(left->subviews().size(), 1u);
    auto* title = qobject_cast<ui::Label*>(left->subviews()[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->frame(), ui::Rect(15, 0, 50, 44));
    EXPECT_EQ(title->text(), QStringLiteral("手机号"));
    EXPECT_EQ(title->font(), ui::Font::systemFontOfSize(15));
    EXPECT_EQ(title->textColor(), ui::Color::lightGrayColor());
    EXPECT_DOUBLE_EQ(row.textField()->textRectForBounds(row.textField()->bounds()).x(), 70);
}
