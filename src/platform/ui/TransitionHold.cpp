#include "platform/ui/TransitionHold.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

const char* const kShieldName = "transitionHold";

// A clear view over the whole window that takes every touch and does nothing with it. It keeps
// in front of the views added to the window after it (an alert, the loading overlay) and goes
// once the last change's time is over.
class Shield final : public View {
public:
    explicit Shield(Window* window) : View(window->bounds()) {
        setObjectName(QString::fromLatin1(kShieldName));
        setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        window->addSubview(this);
        window->installEventFilter(this);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { expire(); });
    }

    void extend(double seconds) {
        const QDeadlineTimer until(qint64(seconds * 1000.0 + 0.5));
        if (until_.isForever() || until > until_)
            until_ = until;
        superview()->bringSubviewToFront(this);
        arm();
    }

    bool holding() const { return !until_.hasExpired(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && watched == parent())
            ns::Dispatch::main(this, [this] {
                if (View* window = superview())
                    window->bringSubviewToFront(this);
            });
        return View::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    // A timer may fire a little early (coarse ones by up to a twentieth of their time), so each
    // firing before the end waits again for what remains.
    void arm() { timer_.start(int(std::max<qint64>(0, until_.remainingTime())) + 1); }
    void expire() {
        if (until_.hasExpired())
            removeFromSuperview();
        else
            arm();
    }

    QDeadlineTimer until_{QDeadlineTimer::Forever};
    QTimer timer_;
};

Shield* shieldOf(const Window* window) {
    for (QObject* child : window->children())
        if (auto* shield = dynamic_cast<Shield*>(child); shield && shield->superview() == window)
            return shield;
    return nullptr;
}

} // namespace

namespace TransitionHold {

void hold(View* view) {
    const double seconds = Seconds * Animation::durationScale();
    Window* window = view ? view->uiWindow() : nullptr;
    if (seconds <= 0 || !window)
        return;
    Shield* shield = shieldOf(window);
    if (!shield)
        shield = new Shield(window);
    shield->extend(seconds);
}

bool isHolding(const View* view) {
    const Window* window = view ? view->uiWindow() : nullptr;
    const Shield* shield = window ? shieldOf(window) : nullptr;
    return shield && shield->holding();
}

} // namespace TransitionHold

} // namespace ui
