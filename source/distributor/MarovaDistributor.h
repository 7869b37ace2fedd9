#pragma once
// distributor::MarovaDistributor: the game's distributor. Besides the player's
// display setting of the base it keeps what one edition of the game may change
// without touching the program, read once while the game loads from
// "/distributor.xml" of the data folder:
//
//   download_url                     the download link postcards carry
//   postcard_from_address            the postcards' sender address
//   enable_postcard_download         "TRUE" or "FALSE", in any letter case
//   enable_postcard_alternate_view   the same
//
// Each name counts wherever its element stands, as long as the element holds
// text and no child elements; names are compared with exact case, other
// elements are ignored, and an element met twice sets its value twice (the last
// wins). A switch holding any other text keeps its value. The texts are taken
// as written, blanks and line ends included. Without the file the link and the
// address stay empty and both switches on.

#include "distributor/Distributor.h"
#include "string/XString.h"

namespace distributor {

class MarovaDistributor : public Distributor {
public:
    MarovaDistributor() = default;
    ~MarovaDistributor() override = default;

    // The installed distributor when it is the game's, else null.
    static MarovaDistributor* instance();

    // readFile on the default database's folder + "/distributor.xml"; nothing
    // when no file or folder is there.
    void readSettings() override;
    // The settings the file's elements give (a syntax error ends the reading;
    // what came before it stays).
    void readFile(const String& path);

    const String& downloadURL() const { return m_downloadURL; }
    const String& postcardFromAddress() const { return m_postcardFromAddress; }
    bool enablePostcardDownload() const { return m_enablePostcardDownload; }
    bool enablePostcardAlternateView() const { return m_enablePostcardAlternateView; }

private:
    friend class DistributorParser;

    String m_downloadURL;
    String m_postcardFromAddress;
    bool m_enablePostcardDownload = true;
    bool m_enablePostcardAlternateView = true;
};

}  // namespace distributor
