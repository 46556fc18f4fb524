/*
 * Holds the app's background font-configuration read open on purpose, and dumps the view hierarchy
 * as text. The reading's callback spins on two shared atomic flags, and the object keeps a second
 * reference to each. letGo() or the destructor releases the spin, and the deadline ends it when
 * neither comes.
 */
#include "support/HeldFontReading.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <thread>

namespace support {

HeldFontReading::HeldFontReading(std::chrono::milliseconds longest) {
    const auto until = std::chrono::steady_clock::now() + longest;
    // The flags are captured as shared pointers by value, so they stay valid for the background
    // callback even after this object is gone.
    ui::Font::readSystemFontsInBackground({}, [letGo = letGo_, byItself = endedByItself_, until] {
        while (!letGo->load()) {
            if (std::chrono::steady_clock::now() >= until) {
                byItself->store(true);
                return;
            }
            // Polls every millisecond, so letGo() takes effect within about a millisecond.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void HeldFontReading::letGo() {
    letGo_->store(true);
    // Blocks until the font machinery reports the configuration read, so after letGo() returns,
    // isSystemConfigurationRead() holds.
    ui::Font::waitForSystemConfiguration();
}

QStringList viewTree(const QWidget* root) {
    QStringList lines;
    // findChildren searches recursively; widgets that are not ui::View are skipped.
    for (const QWidget* widget : root->findChildren<const QWidget*>()) {
        const auto* view = qobject_cast<const ui::View*>(widget);
        if (!view)
            continue;
        const ui::Rect frame = view->frame();
        const QRect geometry = view->geometry();
        // Yields lines such as "<class> frame 10,20 80x30 widget 10,20 80x30 hidden", with a
        // label's quoted text appended.
        QString line = QStringLiteral("%1 frame %2,%3 %4x%5 widget %6,%7 %8x%9%10")
                           .arg(QString::fromLatin1(view->metaObject()->className()))
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(geometry.x())
                           .arg(geometry.y())
                           .arg(geometry.width())
                           .arg(geometry.height())
                           .arg(view->isHidden() ? QStringLiteral(" hidden") : QString());
        if (const auto* label = qobject_cast<const ui::Label*>(view))
            line += QStringLiteral(" \"%1\"").arg(label->text());
        lines << line;
    }
    return lines;
}

} // namespace support
