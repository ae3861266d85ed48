#pragma once

#include <string>
#include <vector>

namespace morvane::host {

// Where the gap database is: a postgresql:// (or postgres://) URL, or anything else as
// the path of an SQLite file. A password given in the URL, as user:password@ or as a
// password= parameter, raw or percent-encoded, even in a URL the driver cannot read,
// is a secret: Name and Scrub never show it.
class DatabaseUrl {
  public:
    explicit DatabaseUrl(std::string url);

    bool IsPostgres() const { return m_postgres; }
    // For the driver only.
    const std::string& Text() const { return m_url; }
    // The URL fit for messages.
    const std::string& Name() const { return m_name; }
    // `text` with every secret of the URL replaced by "***".
    std::string Scrub(std::string text) const;

  private:
    std::string m_url;
    bool m_postgres;
    // Longest first, so that a secret holding another is replaced whole.
    std::vector<std::string> m_secrets;
    std::string m_name;
};

// The value of a hexadecimal digit of a %HH escape, either case, or -1 for any other
// character.
int HexDigitValue(char c);

}  // namespace morvane::host
