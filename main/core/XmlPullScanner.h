#pragma once
// A small pull reader of XML in UTF-8 for the flat spreadsheet files: start
// and end tags (self-closing ones give both), character data with the five
// predefined and the numeric character references, CDATA sections; comments
// and processing instructions are passed over. Namespaces are resolved from
// the xmlns declarations to the few the spreadsheet reader asks about.
//
// It exists for speed: a sheet of a million cells is some 70 MB of XML,
// which Qt's stream reader takes several seconds over. Document type
// declarations are refused (a spreadsheet file has none, and they are where
// entity expansion attacks live); end tags must match their start tags.

#include <QByteArrayView>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo {

enum class XmlNs { None, Office, Table, Text, Dc, Other };

class XmlPullScanner {
public:
    enum class Token { StartElement, EndElement, Characters, EndDocument, Invalid };

    explicit XmlPullScanner(QByteArrayView utf8);

    Token next();
    // Reads on to the next start tag inside the current element: true at
    // one, false at the current element's end, the document's end or an error.
    bool readNextStartElement();
    // After a start tag: passes over everything up to its end tag.
    void skipCurrentElement();

    // The current tag.
    XmlNs ns() const { return m_ns; }
    std::string_view localName() const { return m_local; }
    bool is(XmlNs ns, std::string_view local) const { return m_ns == ns && m_local == local; }
    // An attribute of the current start tag, its references resolved; empty
    // when absent.
    std::string attribute(XmlNs ns, std::string_view local) const;
    bool hasAttribute(XmlNs ns, std::string_view local) const;
    // The character data of the current Characters token.
    const std::string& text() const { return m_text; }

    bool hasError() const { return !m_error.isEmpty(); }
    // What is wrong and in which line.
    QString errorString() const;

private:
    struct Attribute {
        std::string_view qname;
        std::string_view raw;
        XmlNs ns = XmlNs::None;
        std::string_view local;
    };
    struct Binding {
        std::string_view prefix;
        XmlNs ns;
        size_t depth;
    };

    Token fail(const char* what);
    Token startTag();
    Token endTag();
    bool skipPast(std::string_view terminator);
    XmlNs resolve(std::string_view prefix, bool element) const;
    void split(std::string_view qname, std::string_view& prefix, std::string_view& local) const;
    void closeElement();

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    std::vector<std::string_view> m_open; // qualified names of the open elements
    std::vector<Binding> m_bindings;
    std::vector<Attribute> m_attributes;
    bool m_pendingEnd = false; // a self-closing tag's end comes next
    bool m_rootSeen = false;
    XmlNs m_ns = XmlNs::None;
    std::string_view m_local;
    std::string m_text;
    QString m_error;
    const char* m_errorAt = nullptr;
};

} // namespace tabulo
