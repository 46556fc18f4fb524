#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace ui {
class Label;
}

namespace kit {

enum class ProgressHUDMode {
    Indeterminate, // a spinning indicator above the label
    ProgressText,  // a ring that fills with `progress` above the label
    Text,          // the label alone
    CustomView,    // the caller's view (an image view of an icon) above the label
};

// A rounded dark box with an indicator and a text, laid over a view (it covers the view's
// bounds and takes its touches while it stands). Owned by the view it is added to; with
// removeFromSuperViewOnHide it leaves that view once hidden and is then released.
//
// The box (bezel) is sized from its content: the indicator or custom view, the label and the
// details label stacked and centred, `margin` points of padding around them, and centred in
// the HUD's bounds moved by (xOffset, yOffset).
class ProgressHUD : public ui::View {
    Q_OBJECT

public:
    // A HUD covering `view`'s bounds, not yet added to it.
    explicit ProgressHUD(ui::View* view);
    ~ProgressHUD() override;

    // Adds a new HUD to the view and shows it.
    static ProgressHUD* showHUDAddedTo(ui::View* view, bool animated);
    // Hides the topmost HUD of the view (its direct subviews); answers whether there was one.
    static bool hideHUDForView(ui::View* view, bool animated);
    // Hides every HUD of the view; answers how many.
    static int hideAllHUDsForView(ui::View* view, bool animated);
    static ProgressHUD* HUDForView(ui::View* view);
    static std::vector<ProgressHUD*> allHUDsForView(ui::View* view);

    // The package's own icons, from its resource folder "ProgressHUD.bundle".
    static QString bundleImageName(const QString& file);
    static ui::Image errorImage();
    static ui::Image successImage();

    void show(bool animated);
    void hide(bool animated);
    // Hides after `delay` seconds, unless the HUD was destroyed first.
    void hideAfterDelay(bool animated, double delay);
    // The delay of the last hideAfterDelay, in seconds (none asked: stands until hidden).
    std::optional<double> hideDelay() const { return hideDelay_; }
    // Shown and not (being) hidden.
    bool isShown() const { return shown_; }

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    QString labelText() const;
    void setLabelText(const QString& text);
    QString detailsLabelText() const;
    void setDetailsLabelText(const QString& text);
    // The fraction shown in ProgressText mode, kept within 0..1.
    double progress() const { return progress_; }
    void setProgress(double progress);
    // The view shown in CustomView mode; the HUD takes it over (a previous one is released).
    ui::View* customView() const { return customView_; }
    void setCustomView(ui::View* view);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);
    double margin() const { return margin_; }
    void setMargin(double margin);
    double xOffset() const { return xOffset_; }
    void setXOffset(double offset);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    // Runs once each time a hide has finished.
    void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

    // The parts, for layout checks: the box and the views inside it.
    ui::View* bezel() const { return bezel_; }
    ui::Label* label() const { return label_; }
    ui::Label* detailsLabel() const { return detailsLabel_; }
    // The indicator of the current mode (the custom view in CustomView mode; nullptr in Text).
    ui::View* indicator() const;

    void layoutSubviews() override;

private:
    void updateIndicator();
    void finishHide();

    ui::View* bezel_ = nullptr;
    ui::Label* label_ = nullptr;
    ui::Label* detailsLabel_ = nullptr;
    ui::View* spinner_ = nullptr;
    ui::View* ring_ = nullptr;
    QPointer<ui::View> customView_;
    std::function<void()> completion_;
    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    double progress_ = 0;
    double margin_ = 20;
    double xOffset_ = 0;
    double yOffset_ = 0;
    bool dimBackground_ = false;
    bool removeOnHide_ = false;
    bool shown_ = false;
    int hideGeneration_ = 0;
    std::optional<double> hideDelay_;
};

} // namespace kit
