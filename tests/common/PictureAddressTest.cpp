// The one rule for the addresses of pictures the server names: each name one percent-encoded
// path segment, an unsafe name no address at all.
#include "common/records/PictureAddress.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureAddress, EveryServerNameIsOneEncodedSegmentOrRefused) {
    qputenv("POLLMINT_IMAGE_HOST", "http://img.example/");
    struct Case {
        QString name;
        QByteArray avatar; // empty: refused
        QByteArray prize;
    };
    for (const Case& c : std::vector<Case>{
             {"demo1", "http://img.example/avatar/demo1@!w120", "http://img.example/prize/demo1"},
             {"礼品 #2.png", "http://img.example/avatar/%E7%A4%BC%E5%93%81%20%232.png@!w120",
              "http://img.example/prize/%E7%A4%BC%E5%93%81%20%232.png"},
             {"a@!b?c=1%.jpg", "http://img.example/avatar/a%40%21b%3Fc%3D1%25.jpg@!w120",
              "http://img.example/prize/a%40%21b%3Fc%3D1%25.jpg"},
             {"", "", ""},
             {"../secret.png", "", ""},
             {"a/b.png", "", ""},
             {"a\\b.png", "", ""},
             {"http://elsewhere/x.png", "", ""},
         }) {
        EXPECT_EQ(PictureAddress::avatar(c.name).toEncoded(), c.avatar) << c.name.toStdString();
        EXPECT_EQ(PictureAddress::prize(c.name).toEncoded(), c.prize) << c.name.toStdString();
    }
    qunsetenv("POLLMINT_IMAGE_HOST");
}

} // namespace
