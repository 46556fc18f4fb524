// Every place that cuts a text to a length (the passwords, the bound number, both nickname
// screens, the date of an exchanged prize, a prize tile's title) keeps whole what a member sees as
// one character: a surrogate pair, a flag, a letter with its accent, an emoji with its selector,
// tone or joined parts.
#include "SignUpFixture.h"

#include "account/LockPhoneNumViewController.h"
#include "account/PasswordChangeVC.h"
#include "account/RegisterNickNameVC.h"
#include "account/RegisterPasswordVC.h"
#include "common/widgets/NSStringExtension.h"
#include "personal/ReplaceNickNameViewController.h"
#include "rewards/ExchangedPrizeCell.h"
#include "rewards/ExchangedPrizeFrame.h"
#include "rewards/SmallPrizeCollectionCell.h"
#include "support/Printing.h"

#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace signuptest;

namespace {

class TextCut : public SignUpFixture {
protected:
    // What the field holds after a paste of the whole text into it, emptied first; an alert the
    // cut raised is answered.
    std::function<QString(const QString&)> pasteInto(ui::TextField* field) {
        return [this, field](const QString& text) {
            field->setText(QString());
            driver.paste(field, text);
            driver.settle();
            while (const auto alert = driver.topAlert())
                if (!driver.answerAlert(alert->buttons.value(0)))
                    break;
            return field->text();
        };
    }
    // The same on a new screen of that kind, shown in a navigation stack.
    template <class Screen, class Field> std::function<QString(const QString&)> onNew(Field field) {
        auto screen = std::make_shared<Screen>();
        driver.showInNavigation(screen);
        return pasteInto((screen.get()->*field)());
    }
};

// The characters that take more than one UTF-16 unit, each with a cut inside it: after this many
// of its units.
struct Character {
    const char* name;
    QString text;
    int cutInside;
};
const std::vector<Character>& characters() {
    static const std::vector<Character> all = {
        {"emoji", QStringLiteral("😀"), 1},
        {"flag", QStringLiteral("🇨🇳"), 2},
        {"letter and combining accent", QStringLiteral("e\u0301"), 1},
        {"emoji and variation selector", QStringLiteral("\u2764\uFE0F"), 1},
        {"emoji and skin tone", QStringLiteral("👍🏽"), 2},
        {"joined emoji", QStringLiteral("👨‍👩‍👧"), 2},
    };
    return all;
}

// The files of src/ that call the cut helper, outside the helper's own.
std::set<QString> filesThatCut() {
    std::set<QString> found;
    const QString root = QStringLiteral(POLLMINT_RESOURCES_DIR "/../src");
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(u"/common/widgets/NSStringExtension."))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("cutToLength("))
            found.insert(path.mid(root.size() + 1));
    }
    return found;
}

} // namespace

TEST_F(TextCut, EveryCutKeepsWholeWhatAMemberSeesAsOneCharacter) {
    using Count = NSStringExtension::Count;
    struct Case {
        const char* source; // the file under src/ that cuts
        int length;
        Count count;
        // Opens the place and answers what a text becomes there.
        std::function<std::function<QString(const QString&)>()> open;
    };
    const std::vector<Case> cases = {
        {"account/LoginViewController.cpp", 12, Count::Utf16Units,
         [this] { return pasteInto(presentLogin()->PassWordTextField()); }},
        {"account/RegisterPasswordVC.cpp", 12, Count::Utf16Units,
         [this] {
             driver.showInNavigation(std::make_shared<RegisterPasswordVC>());
             return pasteInto(driver.findTextField(QStringLiteral("请输入6-12位密码")));
         }},
        {"account/PasswordChangeVC.cpp", PasswordChangeVC::MaxLength, Count::Utf16Units,
         [this] { return onNew<PasswordChangeVC>(&PasswordChangeVC::neuPasswordTextField); }},
        {"account/CodeBindingViewController.cpp", LockPhoneNumViewController::MaxLength,
         Count::Utf16Units,
         [this] {
             return onNew<LockPhoneNumViewController>(&LockPhoneNumViewController::phoneTextField);
         }},
        {"account/RegisterNickNameVC.cpp", RegisterNickNameVC::MaxNickNameLength, Count::Utf16Units,
         [this] { return onNew<RegisterNickNameVC>(&RegisterNickNameVC::nickNameTextfield); }},
        {"personal/ReplaceNickNameViewController.cpp", ReplaceNickNameViewController::MaxLength,
         Count::Utf16Units,
         [this] {
             return onNew<ReplaceNickNameViewController>(
                 &ReplaceNickNameViewController::nickNameTextField);
         }},
        {"rewards/ExchangedPrizeCell.cpp", 10, Count::Utf16Units,
         [] {
             return [](const QString& text) {
                 ExchangedPrizeFrame frame;
                 frame.setExchangedPrizeM(PrizeModel::modelWithDic({{"add_datetime", text}}), 320);
                 ExchangedPrizeCell cell;
                 cell.setExchangedPrizeFrame(frame);
                 return cell.timeLabel()->text();
             };
         }},
        {"rewards/PrizeTile.cpp", 8, Count::Characters,
         [] {
             return [](const QString& text) {
                 SmallPrizeCollectionCell tile({0, 0, 106, 106});
                 tile.setPrizeModel(JiangPingModel::modelWithDic({{"title", text}}));
                 return tile.titleLabel()->text();
             };
         }},
    };

    std::set<QString> covered;
    for (const Case& c : cases)
        covered.insert(QString::fromLatin1(c.source));
    EXPECT_EQ(covered, filesThatCut()) << "each place that cuts has its row";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto cut = c.open();
        for (const Character& ch : characters()) {
            SCOPED_TRACE(ch.name);
            // The character reaching over the limit goes whole; one ending at it stays whole.
            const int over = c.count == Count::Utf16Units ? ch.cutInside : 0;
            const QString before(c.length - over, QLatin1Char('1'));
            EXPECT_EQ(cut(before + ch.text + QStringLiteral("2")), before);
            const int room = c.count == Count::Utf16Units ? int(ch.text.size()) : 1;
            const QString fitting = QString(c.length - room, QLatin1Char('1')) + ch.text;
            EXPECT_EQ(cut(fitting + QStringLiteral("2")), fitting);
        }
        driver.setRoot(nullptr);
        driver.settle();
    }
}
