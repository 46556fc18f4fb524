/*
 * Builds the feedback form in the scroll view, then checks and sends it. loadView stacks the rows
 * top to bottom: a hint row, the title field, a 140-point text panel with its own placeholder
 * label, the submit button and the customer service lines. Each row's y comes from the maxY of the
 * one above. The submit button, a newline typed in the text panel and the text view's delegate
 * calls all lead to btnClick. btnClick sends "feedback" under sendTap_. Its success alert carries
 * SentAlertTag, and answering that alert's first button is what closes the page.
 */
#include "personal/FeedViewController.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/CommenInputView.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "net/RequestParams.h"
#include "platform/services/Telephone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kFieldFontSize = 15;
constexpr int kTitleTag = 1000;
constexpr int kTextTag = 1001;

constexpr double kHintHeight = 15;
// The font's ascent puts the number's underline just below 15 points: the row is taller.
constexpr double kNumberHeight = 20;

ui::Label* centredGrayLabel(ui::View* parent, double y, const QString& text,
                            double height = kHintHeight) {
    auto* label = new ui::Label({0, y, ui::Screen::mainScreen().bounds().width(), height});
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(13));
    label->setTextColor(ui::Color::lightGrayColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    parent->addSubview(label);
    return label;
}

} // namespace

void FeedViewController::loadView() {
    BaseScrollViewController::loadView();
    const double w = ui::Screen::mainScreen().bounds().width();
    ui::View* form = scrollView();

    // The hint row: the tips picture in a 40-point margin, the hint in small grey type, the
    // field 5 points down. Views clip their subviews, so the field keeps its centre line 5 points
    // down but ends with the row: 10 points shorter, and its margin with it.
    auto* hint = new CommenInputView({0, -1, w, 50});
    // The row is shown only for its placeholder hint, so it takes no taps and its field never
    // takes focus.
    hint->setUserInteractionEnabled(false);
    ui::TextField* hintField = hint->textField();
    constexpr double kHintDrop = 5;
    const ui::Rect field = hintField->frame();
    // Moves the field's top down by 2 × kHintDrop = 10 points and takes the same 10 points off its
    // height, so its bottom edge stays where it was.
    hintField->setFrame(
        {field.x(), field.y() + 2 * kHintDrop, field.width(), field.height() - 2 * kHintDrop});
    // The left margin is 40 points wide and 50 − 10 = 40 points high, which matches the shortened
    // field.
    auto* tipsMargin = new ui::View({0, 0, 40, 50 - 2 * kHintDrop});
    // The 22-point tips picture sits 15 points in and 12.5 − 5 = 7.5 points down within that
    // margin.
    auto* tips = new ui::ImageView({15, 12.5 - kHintDrop, 22, 22});
    tips->setImage(ui::Image::imageNamed(QStringLiteral("FeedBack_tips")));
    tipsMargin->addSubview(tips);
    hintField->setLeftView(tipsMargin);
    hintField->setFont(ui::Font::systemFontOfSize(13));
    hintField->setPlaceholderColor(ui::Color::lightGrayColor());
    hint->setPlaceHolder(QStringLiteral("工作日24小时内以系统消息形式回复您"));
    form->addSubview(hint);

    // The title row starts 15 points below the hint row.
    auto* titleRow = new CommenInputView({0, hint->frame().maxY() + 15, w, 55});
    titleRow->setPlaceHolder(QStringLiteral("请输入标题"));
    // The field is kept so btnClick can read the title and textFieldShouldReturn can recognise it.
    themetextField_ = titleRow->textField();
    themetextField_->setFont(ui::Font::systemFontOfSize(kFieldFontSize));
    themetextField_->setDelegate(this);
    themetextField_->setTag(kTitleTag);
    form->addSubview(titleRow);

    // A 0.5-point hair line sits 15 points under the title row. The text panel starts right at its
    // bottom.
    auto* line = new ui::View({0, titleRow->frame().maxY() + 15, w, 0.5});
    line->setBackgroundColor(AppColors::hairLine);
    form->addSubview(line);

    auto* panel = new ui::View({0, line->frame().maxY(), w, 140});
    panel->setBackgroundColor(ui::Color::whiteColor());
    form->addSubview(panel);
    // The text view is inset 15 points on each side of the white panel, so it is w − 30 wide and
    // as tall as the panel.
    feedTextView_ = new ui::TextView({15, 0, w - 30, 140});
    feedTextView_->setTag(kTextTag);
    feedTextView_->setClipsToBounds(true);
    feedTextView_->setDelegate(this);
    feedTextView_->setFont(ui::Font::systemFontOfSize(kFieldFontSize));
    feedTextView_->setCornerRadius(4);
    feedTextView_->setBackgroundColor(ui::Color::clearColor());
    panel->addSubview(feedTextView_);

    // This label acts as the text view's placeholder. It is a subview of the text view, 5 points
    // down. The edit callbacks below hide it and show it again.
    placeHolderLabel_ = new ui::Label({0, 5, 100, 20});
    placeHolderLabel_->setTextColor(ui::Color::lightGrayColor());
    placeHolderLabel_->setAlpha(0.7);
    placeHolderLabel_->setFont(ui::Font::systemFontOfSize(kFieldFontSize));
    placeHolderLabel_->setText(QStringLiteral("请输入内容"));
    feedTextView_->addSubview(placeHolderLabel_);

    finishButton_ = new ui::Button({15, panel->frame().maxY() + 30, w - 30, 55});
    finishButton_->setTitle(QStringLiteral("提交"));
    finishButton_->setTitleColor(ui::Color::whiteColor());
    finishButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(kFieldFontSize));
    finishButton_->setCornerRadius(5);
    finishButton_->setClipsToBounds(true);
    finishButton_->addTarget([this] { btnClick(); }, ui::ControlEvent::TouchUpInside);
    form->addSubview(finishButton_);

    ui::Label* contact =
        centredGrayLabel(form, finishButton_->frame().maxY() + 25, QStringLiteral("联系客服"));
    ui::Label* email =
        centredGrayLabel(form, contact->frame().maxY() + 10, Deployment::customerServiceEmail());
    const QString number = Deployment::customerServiceNumber();
    // The number row is 20 points high instead of the 15 of the other two lines, for the reason
    // given at kNumberHeight.
    serviceNumberLabel_ = centredGrayLabel(form, email->frame().maxY() + 5, number, kNumberHeight);
    ui::AttributedString underlined(number);
    // The underline runs from index 0 over the whole number. For a 12-character number the range
    // is {0, 12}.
    underlined.addUnderline({0, int(number.size())});
    serviceNumberLabel_->setAttributedText(underlined);
    // The label must take touches, or its tap recognizer never fires.
    serviceNumberLabel_->setUserInteractionEnabled(true);
    serviceNumberLabel_->addTapGestureRecognizer([this] { contactToService(); });
    // A tap anywhere on the form calls tapClick.
    form->addTapGestureRecognizer([this] { tapClick(); });
}

void FeedViewController::contactToService() {
    // The telephone dials the number without its dashes; the system offers the call.
    svc::Telephone::shared().call(Deployment::customerServiceNumber());
}

void FeedViewController::viewDidLoad() {
    BaseScrollViewController::viewDidLoad();
    view()->setBackgroundColor(AppColors::band);
    scrollView()->setBackgroundColor(AppColors::band);
    // The button's background colour is set here, not in loadView. loadView has already created
    // the button by this point.
    finishButton_->setBackgroundColor(AppColors::red);
}

bool FeedViewController::textFieldShouldReturn(ui::TextField* textField) {
    // Return moves focus to the text view only from the title field. For any field it still
    // returns true.
    if (textField == themetextField_)
        feedTextView_->becomeFirstResponder();
    return true;
}

bool FeedViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView*, ui::Range,
                                                                        const QString& text) {
    // Any change hides the placeholder, even one that empties the text. textViewDidChange shows it
    // again once the text is empty.
    placeHolderLabel_->setHidden(true);
    // A typed newline drops the keyboard and submits. The method still returns true, so the edit
    // itself goes through.
    if (text == QStringLiteral("\n")) {
        feedTextView_->resignFirstResponder();
        btnClick();
    }
    return true;
}

void FeedViewController::textViewDidChange(ui::TextView* textView) {
    // Emptying the text view brings its placeholder back.
    if (textView->text().isEmpty())
        placeHolderLabel_->setHidden(false);
}

void FeedViewController::btnClick() {
    // One submission at a time: a tap while one is under way does nothing.
    if (sendTap_.busy())
        return;
    const QString title = themetextField_->text();
    const QString content = feedTextView_->text();
    // The title is checked before the content, so a form with both empty only shows the title
    // alert. The checks use the getTrimText forms, but the text sent is the field text as it
    // stands.
    if (RequestJiaMi::getTrimText(title).isEmpty()) {
        showAlert(QStringLiteral("提示"), QStringLiteral("请输入主题"));
        return;
    }
    if (RequestJiaMi::getTrimText(content).isEmpty()) {
        showAlert(QStringLiteral("提示"), QStringLiteral("请输入反馈内容"));
        return;
    }
    // Passing sendTap_ makes sendTap_.busy() true while the request is under way, which is what
    // the check at the top relies on. The server's reply text fills the success alert. A refusal
    // shows "反馈提交失败", and a transport failure gives a notice.
    PMHttpTool::send({this, sendTap_}, PMHttpTool::Road::Overlay,
                     RequestParams::member(QStringLiteral("feedback"))
                         .addFreeText(QStringLiteral("title"), title)
                         .addFreeText(QStringLiteral("content"), content),
                     {.success =
                          [this](const ServerReply& reply) {
                              showAlert(QStringLiteral("恭喜"), reply.txt, {QStringLiteral("确认")},
                                        SentAlertTag);
                          },
                      .refusal = QStringLiteral("反馈提交失败"),
                      .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void FeedViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    // The base class handles every alert first. Only then is the sent alert checked.
    BaseScrollViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Only button 0 of the alert tagged SentAlertTag closes the page. Other alerts and buttons
    // leave it open.
    if (alertView->tag() == SentAlertTag && buttonIndex == 0) {
        view()->endEditing(true);
        // Without a navigation controller the keyboard still goes down, but the page stays.
        if (auto* nav = navigationController())
            nav->popViewControllerAnimated(true);
    }
}
