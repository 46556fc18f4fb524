#pragma once

#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <memory>

namespace ui {
class BarButtonItem;
}

// The nickname page (titled "修改昵称" by its opener): at most 12 characters, saved with
// "updateNickname" in the inline envelope; the saved nickname goes back through myBlock.
class ReplaceNickNameViewController : public BaseViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int MaxLength = 12;
    // The lost log-in's alert of a page that reads the reply's code itself; its button makes
    // the start page the root.
    static constexpr int LoginLostAlertTag = 199;

    void setMyBlock(std::function<void(const QString&)> block) { myBlock_ = std::move(block); }
    ui::TextField* nickNameTextField() const { return nickNameTextField_; }
    ui::BarButtonItem* saveItem() const { return saveItem_.get(); }

    void rightButtonClick();
    // Back waits while a save is under way: the save's reply stores the nickname and hands it
    // back.
    const TapGuard* backWaitsFor() const override { return &saveTap_; }

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* textField,
                                                                 ui::Range range,
                                                                 const QString& string) override;
    bool textFieldShouldReturn(ui::TextField* textField) override;
    bool textFieldShouldEndEditing(ui::TextField* textField) override;

protected:
    void viewDidLoad() override;

private:
    void postUpNickname(const QString& nickname);

    std::function<void(const QString&)> myBlock_;
    ui::TextField* nickNameTextField_ = nullptr;
    std::shared_ptr<ui::BarButtonItem> saveItem_;
    TapGuard saveTap_; // 保存 and the return key, until the page closes after a save
};
