/*
 * Reads the edition's settings into a MarovaDistributor. readSettings finds "distributor.xml" in
 * the default database's folder, and readFile runs a DistributorParser over it. The parser's text
 * callback writes straight into the distributor's private fields, which friendship allows.
 */
#include "distributor/MarovaDistributor.h"

#include "bang/Database.h"
#include "file/XFile.h"
#include "file/XMLParser.h"

namespace distributor {

// The distribution file's reader: it takes the text of the four known elements.
class DistributorParser : public file::XMLParser {
public:
    explicit DistributorParser(MarovaDistributor* distributor) : m_distributor(distributor) {}
    ~DistributorParser() override = default;
    DistributorParser(const DistributorParser&) = delete;
    DistributorParser& operator=(const DistributorParser&) = delete;

    // Called with each element's text; an element name that matches none of the four branches
    // changes nothing.
    void text(const String& elementName, const String& text) override {
        if (elementName == String(u"download_url")) {
            m_distributor->m_downloadURL = text;
        } else if (elementName == String(u"postcard_from_address")) {
            m_distributor->m_postcardFromAddress = text;
        } else if (elementName == String(u"enable_postcard_download")) {
            readSwitch(text, m_distributor->m_enablePostcardDownload);
        } else if (elementName == String(u"enable_postcard_alternate_view")) {
            readSwitch(text, m_distributor->m_enablePostcardAlternateView);
        }
    }

private:
    // Compares in upper case, so "true", "True" and "TRUE" all switch on; any other word, such as
    // "yes", leaves the value as it was.
    static void readSwitch(const String& text, bool& value) {
        const String word = text.upperCase();
        if (word == String(u"TRUE"))
            value = true;
        else if (word == String(u"FALSE"))
            value = false;
    }

    MarovaDistributor* m_distributor;
};

// dynamic_cast yields null when no distributor is installed or the installed one is another
// subclass.
MarovaDistributor* MarovaDistributor::instance() { return dynamic_cast<MarovaDistributor*>(Distributor::instance()); }

void MarovaDistributor::readSettings() {
    Database* database = Database::defaultDatabase();
    if (!database) return;
    const String path = database->path() + u"/distributor.xml";
    if (!file::exists(path)) return;
    readFile(path);
}

void MarovaDistributor::readFile(const String& path) {
    DistributorParser parser(this);
    parser.parseFile(path);
}

}  // namespace distributor
