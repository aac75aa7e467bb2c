// The pull scanner of the spreadsheet's XML, driven as the sheet reader
// drives it (tokens, attributes, skipping elements). Properties: a document
// that ends without an error has closed every element it opened, and each
// token's text and names stay within the input.

#include "fuzz/FuzzSupport.h"
#include "main/core/XmlPullScanner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using Token = XmlPullScanner::Token;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    XmlPullScanner xml(bytes);
    long long depth = 0;
    std::size_t textBytes = 0;
    bool skip = false;
    for (;;) {
        const Token t = xml.next();
        if (t == Token::EndDocument || t == Token::Invalid) break;
        if (t == Token::StartElement) {
            FUZZ_CHECK(xml.localName().size() <= size);
            xml.attribute(XmlNs::Table, "number-columns-repeated");
            xml.hasAttribute(XmlNs::Office, "value-type");
            // Every other element is passed over as the reader passes over
            // what it does not know.
            skip = !skip;
            if (skip) {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
        } else if (t == Token::EndElement) {
            --depth;
            FUZZ_CHECK(depth >= 0);
        } else if (t == Token::Characters) {
            textBytes += xml.text().size();
            FUZZ_CHECK(textBytes <= size);
        }
    }
    if (!xml.hasError()) FUZZ_CHECK(depth == 0);
    return 0;
}
