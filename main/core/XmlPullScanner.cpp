#include "main/core/XmlPullScanner.h"

#include <algorithm>
#include <cstring>

namespace tabulo {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

XmlNs namespaceOf(std::string_view uri) {
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:office:1.0") return XmlNs::Office;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:table:1.0") return XmlNs::Table;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:text:1.0") return XmlNs::Text;
    if (uri == "http://purl.org/dc/elements/1.1/") return XmlNs::Dc;
    return uri.empty() ? XmlNs::None : XmlNs::Other;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The code point of a character reference ("#65", "#x41"); 0 when invalid.
char32_t characterReference(std::string_view ref) {
    if (ref.size() < 2 || ref[0] != '#') return 0;
    const bool hex = ref[1] == 'x';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return 0;
    char32_t value = 0;
    for (char d : digits) {
        int v = -1;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        if (v < 0) return 0;
        value = value * (hex ? 16 : 10) + char32_t(v);
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return value;
}

// Resolves the references of `raw` into `out`; false at a bad one.
bool unescapeXml(std::string_view raw, std::string& out, bool attribute) {
    const char* special = attribute ? "&\r\t\n" : "&\r";
    if (raw.find_first_of(special) == std::string_view::npos) {
        out.append(raw);
        return true;
    }
    out.reserve(out.size() + raw.size());
    for (size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '&') {
            const size_t semicolon = raw.find(';', i);
            if (semicolon == std::string_view::npos) return false;
            const std::string_view ref = raw.substr(i + 1, semicolon - i - 1);
            if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "amp")
                out += '&';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else if (const char32_t code = characterReference(ref))
                appendUtf8(out, code);
            else
                return false;
            i = semicolon + 1;
        } else if (c == '\r') {
            // Line ends read as LF; in attribute values every line end and
            // tab reads as a blank.
            out += attribute ? ' ' : '\n';
            i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
        } else {
            out += attribute && (c == '\t' || c == '\n') ? ' ' : c;
            ++i;
        }
    }
    return true;
}

} // namespace

XmlPullScanner::XmlPullScanner(QByteArrayView utf8)
    : m_begin(utf8.data()), m_p(utf8.data()), m_end(utf8.data() + utf8.size()) {
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
}

XmlPullScanner::Token XmlPullScanner::fail(const char* what) {
    if (m_error.isEmpty()) {
        m_error = QString::fromLatin1(what);
        m_errorAt = m_p;
    }
    return Token::Invalid;
}

QString XmlPullScanner::errorString() const {
    if (m_error.isEmpty()) return {};
    const qsizetype line = 1 + std::count(m_begin, m_errorAt ? m_errorAt : m_p, '\n');
    return QStringLiteral("line %1: %2").arg(line).arg(m_error);
}

bool XmlPullScanner::skipPast(std::string_view terminator) {
    const std::string_view rest(m_p, size_t(m_end - m_p));
    const size_t at = rest.find(terminator);
    if (at == std::string_view::npos) return false;
    m_p += at + terminator.size();
    return true;
}

void XmlPullScanner::split(std::string_view qname, std::string_view& prefix, std::string_view& local) const {
    const size_t colon = qname.find(':');
    if (colon == std::string_view::npos) {
        prefix = {};
        local = qname;
    } else {
        prefix = qname.substr(0, colon);
        local = qname.substr(colon + 1);
    }
}

XmlNs XmlPullScanner::resolve(std::string_view prefix, bool element) const {
    // Unprefixed attributes are in no namespace; unprefixed elements in the
    // default one, if any.
    if (prefix.empty() && !element) return XmlNs::None;
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
        if (it->prefix == prefix) return it->ns;
    return prefix.empty() ? XmlNs::None : XmlNs::Other;
}

void XmlPullScanner::closeElement() {
    const size_t depth = m_open.size();
    while (!m_bindings.empty() && m_bindings.back().depth >= depth)
        m_bindings.pop_back();
    m_open.pop_back();
}

XmlPullScanner::Token XmlPullScanner::next() {
    if (hasError()) return Token::Invalid;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        closeElement();
        return Token::EndElement;
    }
    for (;;) {
        if (m_p >= m_end) {
            if (!m_open.empty()) return fail("the file ends inside an element");
            if (!m_rootSeen) return fail("the file holds no element");
            return Token::EndDocument;
        }
        if (*m_p != '<') {
            const void* lt = std::memchr(m_p, '<', size_t(m_end - m_p));
            const char* stop = lt ? static_cast<const char*>(lt) : m_end;
            const std::string_view raw(m_p, size_t(stop - m_p));
            if (m_open.empty()) {
                if (raw.find_first_not_of(" \t\r\n") != std::string_view::npos)
                    return fail("text outside the document element");
                m_p = stop;
                continue;
            }
            m_text.clear();
            if (!unescapeXml(raw, m_text, false)) return fail("an unknown or unfinished reference");
            m_p = stop;
            return Token::Characters;
        }
        const std::string_view rest(m_p, size_t(m_end - m_p));
        if (rest.starts_with("</")) return endTag();
        if (rest.starts_with("<?")) {
            if (!skipPast("?>")) return fail("a processing instruction that does not end");
            continue;
        }
        if (rest.starts_with("<!--")) {
            if (!skipPast("-->")) return fail("a comment that does not end");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            if (m_open.empty()) return fail("a CDATA section outside the document element");
            const char* start = m_p + 9;
            m_p = start;
            if (!skipPast("]]>")) return fail("a CDATA section that does not end");
            m_text.assign(start, size_t(m_p - 3 - start));
            return Token::Characters;
        }
        if (rest.starts_with("<!")) return fail("document type declarations are not supported");
        return startTag();
    }
}

XmlPullScanner::Token XmlPullScanner::startTag() {
    if (m_open.empty() && m_rootSeen) return fail("a second document element");
    const char* p = m_p + 1;
    const char* nameStart = p;
    while (p < m_end && !isSpace(*p) && *p != '>' && *p != '/')
        ++p;
    if (p == nameStart || p >= m_end) return fail("a malformed start tag");
    const std::string_view qname(nameStart, size_t(p - nameStart));
    m_attributes.clear();
    bool selfClosing = false;
    for (;;) {
        while (p < m_end && isSpace(*p))
            ++p;
        if (p >= m_end) return fail("a start tag that does not end");
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 < m_end && p[1] == '>') {
                selfClosing = true;
                p += 2;
                break;
            }
            return fail("a malformed start tag");
        }
        const char* attributeStart = p;
        while (p < m_end && !isSpace(*p) && *p != '=' && *p != '>' && *p != '/')
            ++p;
        const std::string_view name(attributeStart, size_t(p - attributeStart));
        while (p < m_end && isSpace(*p))
            ++p;
        if (name.empty() || p >= m_end || *p != '=') return fail("an attribute without a value");
        ++p;
        while (p < m_end && isSpace(*p))
            ++p;
        if (p >= m_end || (*p != '"' && *p != '\'')) return fail("an attribute value without quotes");
        const char quote = *p++;
        const void* close = std::memchr(p, quote, size_t(m_end - p));
        if (!close) return fail("an attribute value that does not end");
        const std::string_view value(p, size_t(static_cast<const char*>(close) - p));
        if (value.find('<') != std::string_view::npos) return fail("a '<' in an attribute value");
        p = static_cast<const char*>(close) + 1;
        if (value.find('&') != std::string_view::npos) {
            std::string scratch;
            if (!unescapeXml(value, scratch, true)) return fail("an unknown or unfinished reference");
        }
        m_attributes.push_back({name, value, XmlNs::None, {}});
    }
    m_p = p;
    m_open.push_back(qname);
    m_rootSeen = true;
    const size_t depth = m_open.size();
    for (const Attribute& a : m_attributes) {
        if (a.qname == "xmlns")
            m_bindings.push_back({std::string_view(), namespaceOf(a.raw), depth});
        else if (a.qname.starts_with("xmlns:"))
            m_bindings.push_back({a.qname.substr(6), namespaceOf(a.raw), depth});
    }
    for (Attribute& a : m_attributes) {
        std::string_view prefix;
        split(a.qname, prefix, a.local);
        a.ns = resolve(prefix, false);
    }
    std::string_view prefix;
    split(qname, prefix, m_local);
    m_ns = resolve(prefix, true);
    m_pendingEnd = selfClosing;
    return Token::StartElement;
}

XmlPullScanner::Token XmlPullScanner::endTag() {
    const char* p = m_p + 2;
    const char* nameStart = p;
    while (p < m_end && !isSpace(*p) && *p != '>')
        ++p;
    const std::string_view qname(nameStart, size_t(p - nameStart));
    while (p < m_end && isSpace(*p))
        ++p;
    if (p >= m_end || *p != '>') return fail("an end tag that does not end");
    if (m_open.empty() || m_open.back() != qname) return fail("an end tag that does not match its start tag");
    m_p = p + 1;
    std::string_view prefix;
    split(qname, prefix, m_local);
    m_ns = resolve(prefix, true);
    closeElement();
    return Token::EndElement;
}

std::string XmlPullScanner::attribute(XmlNs ns, std::string_view local) const {
    for (const Attribute& a : m_attributes) {
        if (a.ns == ns && a.local == local) {
            std::string value;
            unescapeXml(a.raw, value, true); // checked when the tag was read
            return value;
        }
    }
    return {};
}

bool XmlPullScanner::hasAttribute(XmlNs ns, std::string_view local) const {
    return std::any_of(m_attributes.begin(), m_attributes.end(),
                       [&](const Attribute& a) { return a.ns == ns && a.local == local; });
}

bool XmlPullScanner::readNextStartElement() {
    for (;;) {
        const Token t = next();
        if (t == Token::StartElement) return true;
        if (t != Token::Characters) return false;
    }
}

void XmlPullScanner::skipCurrentElement() {
    int depth = 1;
    while (depth > 0) {
        const Token t = next();
        if (t == Token::StartElement)
            ++depth;
        else if (t == Token::EndElement)
            --depth;
        else if (t != Token::Characters)
            return;
    }
}

} // namespace tabulo
