/*
 * Tests the request sealing path. MyMD5 turns parallel name and value lists into compact JSON text
 * and into a backslash-free pretty variant. RequestJiaMi::KeyArr seals the text into an envelope:
 * a fresh 32-character AES key encrypted with RSA, plus the AES-256-CBC data, both in Base64 with
 * a swapped alphabet. sandbox::openEnvelope reverses this so the tests can compare texts and keys.
 * Other tests cover CRSA block sizes, AES padding, the random-text and trim helpers and md5. The
 * sealer and CRSA are shared instances, and one test changes the POLLMINT_RESOURCES variable, then
 * sets it back.
 */
#include "crypto/Crypto.h"
#include "net/AESAdditions.h"
#include "net/CRSA.h"
#include "net/MyMD5.h"
#include "net/RequestJiaMi.h"
#include "net/RequestParams.h"
#include "sandbox/Envelope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Folds a failed seal and a failed open into one empty result, so each test can stop with
// ASSERT_TRUE.
std::optional<sandbox::OpenedEnvelope> openEnvelope(const std::optional<QString>& envelope) {
    if (!envelope)
        return std::nullopt;
    auto opened = sandbox::openEnvelope(envelope->toUtf8());
    if (!opened.ok)
        return std::nullopt;
    return opened;
}

const QStringList kSealedNames = {QStringLiteral("action"), QStringLiteral("duid"),
                                  QStringLiteral("token")};
const QStringList kValues = {QStringLiteral("tokenLogin"), QStringLiteral("abc"),
                             QStringLiteral("t0k")};

} // namespace

// No white space between members, and names stay in the order given.
TEST(SealedRequest, CompactTextIsJsonWithoutWhiteSpace) {
    EXPECT_EQ(MyMD5::getStandardData(kSealedNames, kValues),
              QByteArray(R"({"action":"tokenLogin","duid":"abc","token":"t0k"})"));
}

TEST(SealedRequest, TextsTreatSpacesSlashesAndEscapes) {
    struct Case {
        QString value;
        QByteArray compact;
        QByteArray backslashFree;
    };
    // The compact text strips every space, even inside values, and escapes a slash as \/. The
    // backslash-free text keeps spaces and a bare slash, with two spaces before each name and a
    // spaced colon after it.
    const std::vector<Case> cases = {
        {QStringLiteral("a b"), R"({"v":"ab"})", R"({  "v" : "a b"})"},
        {QStringLiteral("a/b"), R"({"v":"a\/b"})", R"({  "v" : "a/b"})"},
        {QStringLiteral("say \"hi\""), R"({"v":"say\"hi\""})", R"({  "v" : "say \"hi\""})"},
        {QStringLiteral("c:\\dir"), R"({"v":"c:\\dir"})", R"({  "v" : "c:\\dir"})"},
        {QStringLiteral("line\nend"), R"({"v":"line\nend"})", R"({  "v" : "line\nend"})"},
        {QStringLiteral("中文"), "{\"v\":\"中文\"}", "{  \"v\" : \"中文\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QStringList names{QStringLiteral("v")};
        const QStringList values{c.value};
        EXPECT_EQ(MyMD5::getStandardData(names, values), c.compact);
        const QByteArray free = MyMD5::backslashFreeData(names, values);
        EXPECT_EQ(free, c.backslashFree);
        // Whatever a value holds, the backslash-free text stays JSON with the value intact.
        const auto parsed = QJsonDocument::fromJson(free).object();
        // Only the backslash-free text is parsed back, since the compact text loses a value's
        // spaces.
        EXPECT_EQ(parsed.value(QLatin1String("v")).toString(), c.value);
    }
}

TEST(SealedRequest, BackslashFreeTextKeepsLayoutBetweenMembers) {
    EXPECT_EQ(MyMD5::backslashFreeData(kSealedNames, kValues),
              QByteArray(R"({  "action" : "tokenLogin",  "duid" : "abc",  "token" : "t0k"})"));
}

// Two values under one name leave a single member holding the later value.
TEST(SealedRequest, ANameGivenTwiceKeepsItsLastValue) {
    EXPECT_EQ(MyMD5::getStandardData({QStringLiteral("a"), QStringLiteral("a")},
                                     {QStringLiteral("1"), QStringLiteral("2")}),
              QByteArray(R"({"a":"2"})"));
}

TEST(SealedRequest, EnvelopeOpensToTheParameterText) {
    const auto envelope = RequestJiaMi::shareRequestManager().KeyArr(kSealedNames, kValues);
    ASSERT_TRUE(envelope);

    // No +, / or = anywhere, because the envelope's Base64 uses the swapped alphabet checked in
    // SwapIsReversible.
    EXPECT_FALSE(envelope->contains(QLatin1Char('+')));
    EXPECT_FALSE(envelope->contains(QLatin1Char('/')));
    EXPECT_FALSE(envelope->contains(QLatin1Char('=')));
    // Pretty layout: a brace, a newline and two spaces open the text, and a newline and a brace
    // close it.
    EXPECT_TRUE(envelope->startsWith(QStringLiteral("{\n  \"")));
    EXPECT_TRUE(envelope->endsWith(QStringLiteral("\"\n}")));

    const auto opened = openEnvelope(envelope);
    ASSERT_TRUE(opened);
    // Opening the envelope yields the same compact text that getStandardData builds.
    EXPECT_EQ(opened->parameterText, MyMD5::getStandardData(kSealedNames, kValues));
    // The AES key inside is 32 letters and digits, the same shape get32Random gives.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$"))
                    .match(QString::fromLatin1(opened->aesKey))
                    .hasMatch());
}

TEST(SealedRequest, EnvelopeCarriesEachNameOnceInFirstSeenOrderWithItsLastValue) {
    // Long lists take another road through the sealer than short ones: both must agree.
    RequestParams many;
    QByteArray manyText = "{";
    // First pass: forty names, each with the value first.
    for (int i = 0; i < 40; ++i)
        many.add(QStringLiteral("n%1").arg(i), QStringLiteral("first"));
    // The second pass goes in reverse, so a sealer that moved a name to its latest place would
    // emit n39 first. The expected text keeps n0 to n39 in first-seen order with values 0 to 39.
    for (int i = 39; i >= 0; --i)
        many.add(QStringLiteral("n%1").arg(i), i);
    // Builds {"n0":"0","n1":"1",...,"n39":"39"}, with a comma before every member but the first.
    for (int i = 0; i < 40; ++i)
        manyText +=
            (i ? ",\"n" : "\"n") + QByteArray::number(i) + "\":\"" + QByteArray::number(i) + '"';
    manyText += '}';

    struct Case {
        const char* name;
        RequestParams params;
        QByteArray text;
    };
    // In the JSON case the array stays an array, while the string inside it loses its space, as
    // any value does in the compact text.
    const std::vector<Case> cases = {
        {"repeats keep their first place",
         RequestParams().add("a", 1).add("b", 2).add("a", 3).add("c", 4).add("b", 5),
         R"({"a":"3","b":"5","c":"4"})"},
        {"JSON values go in as JSON",
         RequestParams()
             .add("x", "one")
             .addJson("list", QJsonArray{1, QStringLiteral("two words")})
             .add("x", "last"),
         R"({"x":"last","list":[1,"twowords"]})"},
        {"many parameters", many, manyText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto envelope = RequestJiaMi::shareRequestManager().KeyArr(
            c.params.names(), c.params.values(), c.params.jsonNames());
        const auto opened = openEnvelope(envelope);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->parameterText, c.text);

        // The outer text, byte for byte: the key's lines, then the data, in the pretty layout
        // with the swapped Base64 alphabet (an escaped "/" stays escaped as "\-").
        const char* key = R"re("key" : "((?:[A-Za-z0-9_.]|\\-|\\r\\n)+)")re";
        const char* data = R"re("data" : "((?:[A-Za-z0-9_.]|\\-)+)")re";
        const QRegularExpression layout(QString::fromLatin1("^\\{\n  %1,\n  %2\n\\}$")
                                            .arg(QLatin1String(key), QLatin1String(data)));
        const auto match = layout.match(*envelope);
        ASSERT_TRUE(match.hasMatch()) << envelope->toStdString();
        // Takes the data's Base64, turns the \- escape back into -, undoes the swap and decodes.
        // The bytes must equal an AES-256-CBC encryption of the expected text under the envelope's
        // key.
        const QByteArray cipherText = match.captured(2).toLatin1().replace("\\-", "-");
        EXPECT_EQ(QByteArray::fromBase64(crypto::unswapBase64(cipherText)),
                  crypto::aes256CbcEncrypt(c.text, opened->aesKey));
    }
}

TEST(SealedRequest, RsaKeyTextIsBase64InLinesOf64) {
    const auto opened =
        openEnvelope(RequestJiaMi::shareRequestManager().KeyArr(kSealedNames, kValues));
    ASSERT_TRUE(opened);
    const QStringList lines =
        opened->outer.value(QLatin1String("key")).toString().split(QStringLiteral("\r\n"));
    // A 2048-bit key gives 256 bytes: five lines of 64 characters and one of 24.
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines.at(i).size(), 64);
    EXPECT_EQ(lines.last().size(), 24);
    // 245 is 256 minus the 11 bytes that PKCS#1 v1.5 padding needs; with no padding a block is the
    // full 256.
    EXPECT_EQ(CRSA::shareInstance().getBlockSizeWithRSA_PADDING_TYPE(CRSA::PaddingPKCS1), 245);
    EXPECT_EQ(CRSA::shareInstance().getBlockSizeWithRSA_PADDING_TYPE(CRSA::PaddingNone), 256);
}

TEST(SealedRequest, EveryEnvelopeHasAFreshKey) {
    auto& sealer = RequestJiaMi::shareRequestManager();
    const auto first = openEnvelope(sealer.KeyArr(kSealedNames, kValues));
    const auto second = openEnvelope(sealer.KeyArr(kSealedNames, kValues));
    ASSERT_TRUE(first && second);
    // A new AES key per call changes the cipher even though the text is the same.
    EXPECT_NE(first->aesKey, second->aesKey);
    EXPECT_NE(first->cipher, second->cipher);
    EXPECT_EQ(first->parameterText, second->parameterText);
}

TEST(SealedRequest, SixteenBytesOfTextGiveAWholePaddingBlock) {
    const auto cipher =
        AESAdditions::AES256EncryptWithKey(QByteArray(16, 'x'), MyMD5::get32Random());
    ASSERT_TRUE(cipher);
    // Padding always adds at least one byte, so 16 bytes grow to two blocks while 15 fit in one.
    EXPECT_EQ(cipher->size(), 32);
    EXPECT_EQ(AESAdditions::AES256EncryptWithKey(QByteArray(15, 'x'), MyMD5::get32Random())->size(),
              16);
}

TEST(SealedRequest, SwapIsReversible) {
    const QString text = QStringLiteral("ab+/=cd");
    // +, / and = become _, - and ., and unswapBase64 maps them back.
    EXPECT_EQ(RequestJiaMi::base64Replace(text), QStringLiteral("ab_-.cd"));
    EXPECT_EQ(crypto::unswapBase64(RequestJiaMi::base64Replace(text).toLatin1()), text.toLatin1());
}

TEST(SealedRequest, MissingKeyFileSealsNothing) {
    // Points resource lookup at a directory that does not exist, so the RSA key file cannot be
    // found.
    qputenv("POLLMINT_RESOURCES", "/nonexistent-resources");
    EXPECT_FALSE(RequestJiaMi::shareRequestManager().KeyArr(kSealedNames, kValues));
    EXPECT_FALSE(CRSA::shareInstance().importRSAKeyWithType(0));
    // Only EXPECT checks come before this line, so the variable is always restored for later
    // tests. The last check shows that sealing works again once it is restored.
    qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    EXPECT_TRUE(RequestJiaMi::shareRequestManager().KeyArr(kSealedNames, kValues));
}

TEST(SealedRequest, RandomTextsUseTheAlphabet) {
    const QRegularExpression alnum(QStringLiteral("^[A-Za-z0-9]*$"));
    // get12Random's text is checked only for its length, not its alphabet.
    EXPECT_EQ(MyMD5::get32Random().size(), 32);
    EXPECT_EQ(MyMD5::get12Random().size(), 12);
    EXPECT_TRUE(alnum.match(MyMD5::get32Random()).hasMatch());
    // Two draws differ, so the text is not fixed.
    EXPECT_NE(MyMD5::get32Random(), MyMD5::get32Random());
}

TEST(SealedRequest, TrimTextDropsWhiteSpaceAndLineEnds) {
    // Only the ends are trimmed: spaces, tab, CR and LF go, while the inner space stays.
    EXPECT_EQ(RequestJiaMi::getTrimText(QStringLiteral(" \t\n a b \r\n")), QStringLiteral("a b"));
}

TEST(SealedRequest, Md5IsLowerCaseHex) {
    // The well-known MD5 digest of abc, in lower-case hex.
    EXPECT_EQ(MyMD5::md5(QStringLiteral("abc")),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}
