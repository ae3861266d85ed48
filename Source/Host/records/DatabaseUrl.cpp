/*
 * Finds the passwords a database URL may hold and blanks them out of text. The constructor gathers
 * candidates in a SecretList: what follows a ':' before an '@', what stands where a port would,
 * and the values of password parameters. The list comes out sorted, and Scrub replaces its entries
 * in that order; the name fit for messages is the URL itself, scrubbed once. The search leans
 * towards hiding too much: a URL that can be read in two ways gives a secret for both.
 */
#include "Host/records/DatabaseUrl.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace morvane::host {

namespace {

constexpr std::string_view kHidden = "***";
// Where the driver may cut a secret into pieces that its messages then quote.
constexpr std::string_view kUrlDelimiters = "/?#@:&,";

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%2F" gives 2 * 16 + 15 = 47, a '/'. A '%' without two hex digits after it is kept as it
        // stands, so decoding cannot fail.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

class SecretList {
  public:
    // Keeps the secret raw, decoded and in pieces: "ab/cd" gives itself, its decoded form, "ab"
    // and "cd". Repeats are left for Sorted to drop.
    void Add(std::string_view secret) {
        if (secret.empty()) {
            return;
        }
        m_secrets.emplace_back(secret);
        m_secrets.push_back(PercentDecoded(secret));
        std::size_t begin = 0;
        while (begin < secret.size()) {
            const std::size_t end = secret.find_first_of(kUrlDelimiters, begin);
            const std::size_t stop = end == std::string_view::npos ? secret.size() : end;
            // A piece as long as the secret is the secret itself, kept above already; empty pieces
            // come from neighbouring delimiters.
            if (stop > begin && stop - begin < secret.size()) {
                m_secrets.emplace_back(secret.substr(begin, stop - begin));
            }
            begin = stop + 1;
        }
    }

    std::vector<std::string> Sorted() && {
        std::sort(m_secrets.begin(), m_secrets.end(), [](const auto& l, const auto& r) {
            // Equal lengths go alphabetically, so that repeats lie side by side, as std::unique
            // needs.
            return l.size() != r.size() ? l.size() > r.size() : l < r;
        });
        m_secrets.erase(std::unique(m_secrets.begin(), m_secrets.end()), m_secrets.end());
        // An empty secret would be found at every position of a text in Scrub.
        std::erase_if(m_secrets, [](const std::string& secret) { return secret.empty(); });
        return std::move(m_secrets);
    }

  private:
    std::vector<std::string> m_secrets;
};

// user:password@ ends at the first '@' for the driver; a password holding '/' or '@'
// makes it end at the last one.
void AddUserInfoPasswords(std::string_view rest, SecretList& secrets) {
    // "user:a@b@host" gives "a" for the first '@' and "a@b" for the last.
    for (const std::size_t at : {rest.find('@'), rest.rfind('@')}) {
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view userInfo = rest.substr(0, at);
        if (const std::size_t colon = userInfo.find(':'); colon != std::string_view::npos) {
            secrets.Add(userInfo.substr(colon + 1));
        }
    }
}

// Without an '@', user:password reads as host:port; what is no port may be a password.
void AddPortLikePassword(std::string_view rest, SecretList& secrets) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        // The colons within a bracketed IPv6 address separate no port, so the search starts at the
        // ']'.
        authority = close == std::string_view::npos ? std::string_view() : authority.substr(close);
    }
    const std::size_t colon = authority.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    const std::string_view port = authority.substr(colon + 1);
    const bool ports = std::all_of(port.begin(), port.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == ',';
    });
    // "5432" or "5432,5433" stays readable as ports; a single other character makes the whole of
    // it a secret.
    if (!ports) {
        secrets.Add(port);
    }
}

// password=VALUE as a URL parameter or a connection keyword, quoted or not.
void AddPasswordParameters(std::string_view url, SecretList& secrets) {
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::size_t found = lower.find("password"); found != std::string::npos;
         found = lower.find("password", found + 1)) {
        std::size_t value = found + std::string_view("password").size();
        while (value < url.size() && url[value] == ' ') {
            ++value;
        }
        if (value >= url.size() || url[value] != '=') {
            continue;
        }
        ++value;
        while (value < url.size() && url[value] == ' ') {
            ++value;
        }
        if (value < url.size() && (url[value] == '\'' || url[value] == '"')) {
            const std::size_t close = url.find(url[value], value + 1);
            // A quote that is never closed hides the whole rest.
            secrets.Add(url.substr(value + 1, close == std::string_view::npos
                                                  ? std::string_view::npos
                                                  : close - value - 1));
            continue;
        }
        // With no delimiter left, npos - value is at least as long as the rest, and substr stops
        // at the end.
        secrets.Add(url.substr(value, url.find_first_of("& \t", value) - value));
    }
}

}  // namespace

DatabaseUrl::DatabaseUrl(std::string url)
    : m_url(std::move(url)),
      m_postgres(m_url.starts_with("postgresql://") || m_url.starts_with("postgres://")) {
    SecretList secrets;
    const std::string_view text(m_url);
    if (const std::size_t scheme = text.find("://"); scheme != std::string_view::npos) {
        const std::string_view rest = text.substr(scheme + 3);
        AddUserInfoPasswords(rest, secrets);
        if (rest.find('@') == std::string_view::npos) {
            AddPortLikePassword(rest, secrets);
        }
    }
    AddPasswordParameters(text, secrets);
    m_secrets = std::move(secrets).Sorted();
    // Last, as Scrub reads m_secrets.
    m_name = Scrub(m_url);
}

std::string DatabaseUrl::Scrub(std::string text) const {
    for (const std::string& secret : m_secrets) {
        // Each search resumes after the "***" just put in, so a secret made of asterisks cannot
        // match its own replacement for ever.
        for (std::size_t found = text.find(secret); found != std::string::npos;
             found = text.find(secret, found + kHidden.size())) {
            text.replace(found, secret.size(), kHidden);
        }
    }
    return text;
}

int HexDigitValue(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace morvane::host
