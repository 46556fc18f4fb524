#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <map>

namespace ui {

class ImageView;
class Label;

enum class ButtonType { Custom, System };

// A control with a title, an image and a background image per state. A state without its own
// value shows the value of the normal state. The image sits left of the title; both are placed
// in the content rectangle by imageRectForContentRect and titleRectForContentRect, which
// subclasses may replace.
class Button : public Control {
    Q_OBJECT

public:
    explicit Button(const Rect& frame = {}, ButtonType type = ButtonType::Custom);
    static Button* buttonWithType(ButtonType type) { return new Button({}, type); }

    ButtonType buttonType() const { return type_; }

    void setTitle(const QString& title, ControlState state = ControlState::Normal);
    QString titleForState(ControlState state) const;
    QString currentTitle() const { return titleForState(state()); }
    void setTitleColor(const Color& color, ControlState state = ControlState::Normal);
    Color titleColorForState(ControlState state) const;
    Color currentTitleColor() const { return titleColorForState(state()); }
    void setImage(const Image& image, ControlState state = ControlState::Normal);
    Image imageForState(ControlState state) const;
    Image currentImage() const { return imageForState(state()); }
    void setBackgroundImage(const Image& image, ControlState state = ControlState::Normal);
    Image backgroundImageForState(ControlState state) const;
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The views that show the title and the image; style them (font, alignment, content mode)
    // but set their content through the per-state setters above. Each is made when first asked
    // for or first given content: a button with no title (or no image) has no label (or image
    // view) among its subviews. The image view stands below the title label, both below the
    // views a subclass adds.
    Label* titleLabel() const;
    ImageView* imageView() const;

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsWhenDisabled_ = adjusts; }

    Rect contentRectForBounds(const Rect& bounds) const;
    Rect backgroundRectForBounds(const Rect& bounds) const { return bounds; }
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

protected:
    void stateDidChange() override;
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    template <typename T>
    static T lookup(const std::map<unsigned, T>& map, ControlState state, const T& fallback);
    Size titleSize(double maxWidth) const;
    double titleRoom(const Rect& titleArea) const;
    Size imageSize() const;
    double groupX(const Rect& area, double groupWidth) const;
    void refreshContent();

    ButtonType type_;
    std::map<unsigned, QString> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    mutable Label* titleLabel_ = nullptr;
    mutable ImageView* imageView_ = nullptr;
    EdgeInsets contentInsets_;
    EdgeInsets imageInsets_;
    EdgeInsets titleInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
};

} // namespace ui
