/*
 * Runs the form decoder on literal inputs and compares the decoded fields with expected maps,
 * without a server or socket. The results separate two outcomes: malformed input gives nullopt,
 * while input that is well formed but carries no fields gives an empty map. URL-encoded and
 * multipart bodies are tested apart first, then the choice between them by content type.
 */
#include "server/http/FormDecoder.h"

#include <gtest/gtest.h>

namespace Toffola::Server {
namespace {

using Fields = FormDecoder::Fields;

TEST(FormDecoderTest, UrlEncodedBodies) {
    struct Case {
        std::string body;
        std::optional<Fields> expected;
    };
    // A repeated name keeps its last value, so typ=1&typ=3 yields 3, and only the first equals
    // sign splits a pair. The euro case passes length 7 (three bytes, a NUL, then "end") because a
    // plain literal would stop at the NUL.
    const Case cases[] = {
        {"name=bob&password=x", Fields{{"name", "bob"}, {"password", "x"}}},
        {"nick=a+b%21%2b", Fields{{"nick", "a b!+"}}},
        {"name=%E2%82%AC%00end", Fields{{"name", std::string("\xE2\x82\xAC\0end", 7)}}},
        {"flag&empty=", Fields{{"flag", ""}, {"empty", ""}}},
        {"typ=1&typ=3", Fields{{"typ", "3"}}},
        {"&&a=1&", Fields{{"a", "1"}}},
        {"a=b=c", Fields{{"a", "b=c"}}},
        {"", Fields{}},
        {"a=%", std::nullopt},
        {"a=%4", std::nullopt},
        {"a=%4g", std::nullopt},
        {"%zz=1", std::nullopt},
        {"ok=1&bad=%%", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormDecoder::ParseUrlEncoded(c.body), c.expected) << c.body;
}

TEST(FormDecoderTest, PlusIsASpaceOnlyInForms) {
    EXPECT_EQ(FormDecoder::PercentDecode("/a+b%20c.php", false), "/a+b c.php");
    EXPECT_EQ(FormDecoder::PercentDecode("a+b", true), "a b");
}

TEST(FormDecoderTest, MultipartBodies) {
    struct Case {
        const char* what;
        std::string contentType;
        std::string body;
        std::optional<Fields> expected;
    };
    // The line break before a delimiter belongs to the delimiter, so "line2" ends without one. In
    // the file part, the semicolon inside the quoted filename must not split the parameters, and
    // the content "--X" is only a prefix of the delimiter "--XX".
    const Case cases[] = {
        {"two fields, quoted boundary, preamble", "multipart/form-data; boundary=\"b 1\"",
         "ignored\r\n--b 1\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nbob\r\n"
         "--b 1\r\ncontent-disposition: form-data; name=\"text\"\r\nContent-Type: "
         "text/plain\r\n\r\nline1\r\nline2\r\n"
         "--b 1--\r\n",
         Fields{{"name", "bob"}, {"text", "line1\r\nline2"}}},
        {"file part", "multipart/form-data; boundary=XX",
         "--XX\r\nContent-Disposition: form-data; name=\"f\"; "
         "filename=\"a;b.txt\"\r\n\r\n--X\r\n--XX--",
         Fields{{"f", "--X"}}},
        {"no boundary", "multipart/form-data", "--b\r\n\r\n", std::nullopt},
        {"no closing delimiter", "multipart/form-data; boundary=b",
         "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue", std::nullopt},
        {"part without a name", "multipart/form-data; boundary=b",
         "--b\r\nContent-Disposition: form-data\r\n\r\nv\r\n--b--", std::nullopt},
        {"header without colon", "multipart/form-data; boundary=b",
         "--b\r\nbroken\r\n\r\nv\r\n--b--", std::nullopt},
        {"no delimiter at all", "multipart/form-data; boundary=b", "name=bob", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormDecoder::ParseBody(c.contentType, c.body), c.expected) << c.what;
}

TEST(FormDecoderTest, BodyTypeDecidesTheDecoder) {
    EXPECT_EQ(FormDecoder::ParseBody("", "a=1"), (Fields{{"a", "1"}}));
    EXPECT_EQ(FormDecoder::ParseBody("Application/X-WWW-Form-Urlencoded; charset=UTF-8", "a=1"),
              (Fields{{"a", "1"}}));
    // An unsupported type is not an error: it yields no fields rather than nullopt.
    EXPECT_EQ(FormDecoder::ParseBody("application/json", "{\"a\":1}"), Fields{});
}

}  // namespace
}  // namespace Toffola::Server
