// Request bodies and query strings are attacker-controlled: decoding must never crash. The first
// byte picks the decoder: url-encoded body, multipart body, query string, form value or path.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/http/FormDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Toffola::Server::FormDecoder;
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            FormDecoder::ParseBody("application/x-www-form-urlencoded", input);
            break;
        case 1:
            FormDecoder::ParseBody("multipart/form-data; boundary=XyZ", input);
            break;
        case 2:
            FormDecoder::ParseUrlEncoded(input);  // a query string
            break;
        case 3:
            FormDecoder::PercentDecode(input, true);  // a form value
            break;
        default:
            FormDecoder::PercentDecode(input, false);  // a path
            break;
    }
    return 0;
}
