#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Toffola::Platform {

// Named fields of a form post, sent URL-encoded (application/x-www-form-urlencoded) in the order
// added. Field values often carry passwords and tokens: nothing here logs them.
class WebRequestForm {
  public:
    void AddField(const std::string& name, const std::string& value);
    void AddField(const std::string& name, int value);

    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // "name=value&name2=value2": every byte but A-Z a-z 0-9 - . _ ~ is %XX-escaped (space too,
    // so no decoder can mistake a "+").
    std::string Encode() const;

    static std::string UrlEncode(const std::string& text);

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// The engine's name for a form.
using WebForm = WebRequestForm;

}  // namespace Toffola::Platform
