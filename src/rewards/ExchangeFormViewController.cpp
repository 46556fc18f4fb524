/*
 * Builds the prize exchange form in a scroll view: a header for the prize, one row per entry of
 * rows() filled from stored settings, and a confirm button below the last visible row. Tapping
 * confirm runs check() and then asks for confirmation; only the second button of that alert sends
 * the exchange request. The reply updates the stored balance and shows a success or refusal alert,
 * whose tag decides what its button does. A change tap asks first, then pushes a binding screen
 * that writes the new value back into the bound row's field.
 */
#include "rewards/ExchangeFormViewController.h"

#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppColors.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestJiaMi.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "rewards/ExchangeInfor.h"
#include "rewards/PrizeExchangeDetailTopView.h"

#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcExchange, "pollmint.rewards.exchange")

constexpr double kButtonGap = 30;
constexpr double kButtonSide = 15;
constexpr double kButtonHeight = 55;
constexpr double kMarkerSide = 12;

QString stored(const QString& key) {
    // A missing key reads as an empty string, so rows and markers treat unset values as blank.
    return ns::UserDefaults::standardUserDefaults().stringForKey(key).value_or(QString());
}

} // namespace

void ExchangeFormViewController::viewDidLoad() {
    BaseScrollViewController::viewDidLoad();
    createView();
}

void ExchangeFormViewController::createView() {
    navigationItem()->setBackBarButtonItem(std::make_shared<ui::BarButtonItem>(
        QStringLiteral("返回"), ui::BarButtonItem::Style::Plain, std::function<void()>()));
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double w = ui::Screen::mainScreen().bounds().width();
    ui::View* content = scrollView();
    content->setBackgroundColor(ui::Color::whiteColor());

    PrizeExchangeDetailTopFrame headerFrame;
    // The header's height comes from the frame computed for this prize at the screen width.
    headerFrame.setPrizeM(model_, w);
    auto* header = new PrizeExchangeDetailTopView({0, 0, w, headerFrame.viewHeight()});
    header->setViewFrame(headerFrame);
    content->addSubview(header);

    double bottom = header->frame().maxY();
    // The specs are kept alongside rows_ at the same indexes, which lets openBinding find the
    // bound row's view.
    rowSpecs_ = rows();
    for (const Row& spec : rowSpecs_) {
        auto* row = new CommonCellBGView({0, bottom, w, CommonCellBGView::RowHeight});
        row->setTitle(spec.title);
        const QString value = stored(spec.settingKey);
        row->setDetail(value);
        row->setTextFieldEnabled(spec.editable);
        // Only rows bound to a phone or an e-mail address show the change mark and its tap area.
        row->setShowRightImage(spec.bound != Bound::None);
        row->setDelegate(this);
        row->setHidden(spec.hidden);
        if (spec.bound != Bound::None)
            addMarker(row, value,
                      spec.bound == Bound::Phone ? keys::valid_mobile : keys::valid_email);
        content->addSubview(row);
        rows_.push_back(row);
        // A hidden row still gets a view in rows_ but takes no height, so the next row is placed
        // at the same y.
        if (!spec.hidden)
            bottom = row->frame().maxY();
    }

    confirmButton_ =
        new ui::Button({kButtonSide, bottom + kButtonGap, w - 2 * kButtonSide, kButtonHeight});
    confirmButton_->setCornerRadius(5);
    confirmButton_->setBackgroundColor(AppColors::red);
    confirmButton_->setTitle(QStringLiteral("确认兑换"));
    confirmButton_->setTitleColor(ui::Color::whiteColor());
    confirmButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(20));
    confirmButton_->addTarget([this] { btnClick(); }, ui::ControlEvent::TouchUpInside);
    content->addSubview(confirmButton_);
    // The content ends kButtonGap below the button, the same space as above it.
    scrollView()->setContentSize({w, confirmButton_->frame().maxY() + kButtonGap});
}

void ExchangeFormViewController::addMarker(CommonCellBGView* row, const QString& value,
                                           const QString& flagKey) {
    // An empty value gets no marker.
    if (value.isEmpty())
        return;
    const QString flag = stored(flagKey);
    // Placed after the text, estimating 7 points per character: an 11-digit number puts it at 7 ×
    // 11 + 20 = 97.
    auto* marker = new ui::ImageView({7.0 * value.size() + 20, 14, kMarkerSide, kMarkerSide});
    // Only "Y" and "N" set an image; any other flag leaves the marker empty.
    if (flag == QStringLiteral("Y"))
        marker->setImage(ui::Image::imageNamed(QStringLiteral("v.png")));
    else if (flag == QStringLiteral("N"))
        marker->setImage(ui::Image::imageNamed(QStringLiteral("hui.png")));
    marker->setObjectName(QStringLiteral("boundMarker"));
    row->detailTextfield()->addSubview(marker);
}

QString ExchangeFormViewController::fieldText(int row) const {
    // A row index outside rows_ reads as empty text instead of being used as an index.
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)]->detailTextfield()->text()
                                               : QString();
}

bool ExchangeFormViewController::isBlank(const QString& text) {
    // Text counts as blank when getTrimText leaves nothing of it.
    return RequestJiaMi::getTrimText(text).isEmpty();
}

RequestParams ExchangeFormViewController::exchangeRequest(const QString& name,
                                                          const QString& alipay, const QString& qq,
                                                          const QString& address) const {
    // The prize id comes from model_; name and address are the two fields added with addFreeText.
    return RequestParams::member(QStringLiteral("exchange"))
        .add(QStringLiteral("prize"), model_.prize_id)
        .addFreeText(QStringLiteral("name"), name)
        .add(QStringLiteral("alipay"), alipay)
        .add(QStringLiteral("qq"), qq)
        .addFreeText(QStringLiteral("address"), address);
}

// ---- submission ------------------------------------------------------------------------------

void ExchangeFormViewController::btnClick() {
    // Nothing happens while an exchange request is still out.
    if (exchangeTap_.busy())
        return;
    view()->endEditing(true);
    // A failed check shows its message and stops; otherwise the member must confirm through the
    // ConfirmTag alert.
    if (const auto failure = check()) {
        showAlert(QStringLiteral("提示"), *failure);
        return;
    }
    showAlert(QStringLiteral("提示"), QStringLiteral("确认要兑换这个奖品吗？"),
              {QStringLiteral("取消"), QStringLiteral("确定")}, ConfirmTag);
}

void ExchangeFormViewController::showInFlight(bool inFlight) {
    if (confirmButton_)
        confirmButton_->setEnabled(!inFlight);
}

void ExchangeFormViewController::send() {
    // Busy is checked here as well as in btnClick. Without a token, nothing is sent.
    if (exchangeTap_.busy() || !Config::token())
        return;
    using Road = PMHttpTool::Road;
    // Any channel other than OwnClient and TitledOverlay goes through Overlay.
    const Road road = channel() == Channel::OwnClient       ? Road::OwnClient
                      : channel() == Channel::TitledOverlay ? Road::TitledOverlay
                                                            : Road::Overlay;
    PMHttpTool::send(
        {this, exchangeTap_}, road, exchangeParams(),
        {.success = [this](const ServerReply& reply) { takeReply(reply); },
         .transportFailed = PMHttpTool::TransportFailed::Silent,
         .onTransportFailed = [this](const ns::HttpError& error) { takeTransportFailure(error); },
         .settled = [this] { showInFlight(false); }});
    // The button is disabled once the request is sent; the settled handler turns it back on.
    showInFlight(true);
}

void ExchangeFormViewController::storeBalanceAfter(const ServerReply& reply) const {
    // The balance the server reports; without one, what the price leaves of the stored one
    // until the prize tab asks again.
    ExchangeInfor::storeBalance(
        ExchangeInfor::balanceIn(reply.dataObject())
            .value_or(std::max<qint64>(0, ExchangeInfor::storedBalance() - model_.point)));
}

void ExchangeFormViewController::takeReply(const ServerReply& reply) {
    qCDebug(lcExchange) << "请求成功~~" << reply.code;
    if (reply.code == 1) {
        storeBalanceAfter(reply);
        // SuccessTag makes the confirm button pop this form.
        showAlert(QStringLiteral("恭喜"), reply.txt, {QStringLiteral("确认")}, SuccessTag);
        return;
    }
    const bool ownClient = channel() == Channel::OwnClient;
    // Code -1 gets StartPageTag only on the OwnClient channel; otherwise tag 0 leaves the button
    // with no action of this form's own.
    showAlert(QStringLiteral("警告"), reply.refusalText(QStringLiteral("兑换失败")),
              {QStringLiteral("确认")}, ownClient && reply.code == -1 ? StartPageTag : 0);
}

QString ExchangeFormViewController::transportFailureMessage(const ns::HttpError& error) {
    if (!error.reachedServer)
        return error.localizedDescription; // nothing the server can have taken
    // Once the request has reached the server the exchange may have gone through, so the member is
    // told to check the records before trying again.
    return error.localizedDescription +
           QStringLiteral("\n兑换可能已经提交，请先查看兑换记录，再决定是否重新兑换");
}

void ExchangeFormViewController::takeTransportFailure(const ns::HttpError& error) {
    qCDebug(lcExchange) << "请求失败~~" << error.code;
    showAlert(QStringLiteral("警告"), transportFailureMessage(error));
}

void ExchangeFormViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                               int buttonIndex) {
    // The base class handles the alert first; the tag then picks this form's action, and untagged
    // alerts fall to default.
    BaseScrollViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    switch (alertView->tag()) {
    case ConfirmTag:
        if (buttonIndex == 1)
            send();
        break;
    case ChangeTag:
        if (buttonIndex == 0)
            openBinding();
        break;
    case SuccessTag:
        // Pops only for the button, and only when this form sits in a navigation stack.
        if (auto* nav = navigationController(); buttonIndex == 0 && nav)
            nav->popViewControllerAnimated(true);
        break;
    case StartPageTag:
        if (buttonIndex == 0)
            showStartPageAsRoot(); // forgets the log-in first
        break;
    default:
        break;
    }
}

// ---- bound phone number or e-mail address ----------------------------------------------------

void ExchangeFormViewController::buttonClick() {
    // No change alert is shown while an exchange is in flight.
    if (exchangeTap_.busy())
        return;
    showAlert(QStringLiteral("提示"), changeMessage(),
              {QStringLiteral("确认"), QStringLiteral("取消")}, ChangeTag);
}

void ExchangeFormViewController::openBinding() {
    std::size_t index = 0;
    // Only the first row with a binding is handled.
    while (index < rowSpecs_.size() && rowSpecs_[index].bound == Bound::None)
        ++index;
    auto* nav = navigationController();
    // Nothing happens without a bound row or a navigation controller.
    if (index == rowSpecs_.size() || !nav)
        return;
    // The binding screen stands on top of this form, which outlives it; the field may not.
    QPointer<ui::TextField> field = rows_[index]->detailTextfield();
    // Writes the new value only while the field still exists.
    const auto takeBound = [field](const QString& value) {
        if (field)
            field->setText(value);
    };
    if (rowSpecs_[index].bound == Bound::Phone) {
        // The field's current text picks the title: empty means a first binding.
        const QString shown = field->text();
        auto screen = ScreenRoutes::binding(ScreenRoutes::Binding::Phone, shown, takeBound);
        screen->setTitle(shown.isEmpty() ? QStringLiteral("绑定手机号")
                                         : QStringLiteral("更换手机号码"));
        nav->pushViewController(screen, true);
        return;
    }
    auto screen =
        ScreenRoutes::binding(ScreenRoutes::Binding::Email, stored(keys::email), takeBound);
    screen->setTitle(QStringLiteral("验证邮箱"));
    nav->pushViewController(screen, true);
}
