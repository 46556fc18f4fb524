#pragma once

#include "common/screens/BaseScrollViewController.h"
#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "net/TapGuard.h"
#include "rewards/CommonCellBGView.h"
#include "rewards/JiangPingModel.h"

#include <optional>
#include <vector>

namespace ui {
class Button;
}

// What every exchange form shares: the prize header, titled rows prefilled from the stored
// exchange information, the red confirm button, the checks (subclasses) and the confirmation,
// "exchange" with the form's values on the form's channel, the outcome alerts, and the change
// of a bound phone number or e-mail address through its binding screen. Titled by its opener.
//
// From "确定" on, the confirm button takes no tap and the form cannot be left (its back button
// says the request is under way) until it has an outcome, so that outcome is always seen; every
// outcome that leaves the form open gives the button back. A success stores the balance it leaves.
class ExchangeFormViewController : public BaseScrollViewController,
                                   public CommonCellBGViewDelegate {
    Q_OBJECT

public:
    static constexpr int ConfirmTag = 100;
    static constexpr int ChangeTag = 777;
    static constexpr int SuccessTag = 8888;
    static constexpr int StartPageTag = 199;

    const JiangPingModel& model() const { return model_; }
    void setModel(const JiangPingModel& model) { model_ = model; }

    // The rows in order and their text fields; the confirm button.
    const std::vector<CommonCellBGView*>& rowViews() const { return rows_; }
    ui::Button* confirmButton() const { return confirmButton_; }
    bool isRequestInFlight() const { return exchangeTap_.busy(); }

    // The confirm button: the checks, then the confirmation.
    void btnClick();
    // The change alert of the row with a bound value.
    void buttonClick();
    void onClickedProfielToChangeBtn() override { buttonClick(); }
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;
    // Back waits while "exchange" is under way: its outcome is shown on this form.
    const TapGuard* backWaitsFor() const override { return &exchangeTap_; }

    // The message of a transport failure of "exchange": the server may have taken it, so the
    // member looks at the exchange records before trying again.
    static QString transportFailureMessage(const ns::HttpError& error);

protected:
    enum class Channel { OwnClient, TitledOverlay, Overlay };
    enum class Bound { None, Phone, Email };
    struct Row {
        QString title;
        QString settingKey;
        bool editable = false;
        Bound bound = Bound::None;
        bool hidden = false;
    };

    virtual std::vector<Row> rows() const = 0;
    // The message of the first failing check; nothing when every check passes.
    virtual std::optional<QString> check() const = 0;
    // "exchange" with the form's values.
    virtual RequestParams exchangeParams() const = 0;
    virtual Channel channel() const = 0;
    // The message of the change alert (rows with a bound value).
    virtual QString changeMessage() const { return {}; }

    void viewDidLoad() override;

    // The text of the row's field as typed.
    QString fieldText(int row) const;
    // "exchange" with the prize, the token and these values, in the order the server reads.
    RequestParams exchangeRequest(const QString& name, const QString& alipay, const QString& qq,
                                  const QString& address) const;
    static bool isBlank(const QString& text);

private:
    void createView();
    void addMarker(CommonCellBGView* row, const QString& value, const QString& flagKey);
    void send();
    void takeReply(const ServerReply& reply);
    void takeTransportFailure(const ns::HttpError& error);
    void openBinding();
    void showInFlight(bool inFlight);
    void storeBalanceAfter(const ServerReply& reply) const;

    JiangPingModel model_;
    std::vector<CommonCellBGView*> rows_;
    std::vector<Row> rowSpecs_;
    ui::Button* confirmButton_ = nullptr;
    TapGuard exchangeTap_;
};
