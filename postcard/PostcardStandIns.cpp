/*
 * Gives the instruction query, the picture upload and the postcard request bodies that do no work:
 * each of the three step methods ignores its arguments and returns false. The two constructors
 * only copy the instruction list they are given.
 */
#include "postcard/PostcardStandIns.h"

bool PostcardQuery::queryInstructions(const String&, String&, String&, container::Vector<String>&,
                                      container::Vector<String>&) {
    return false;
}

StoreFile::StoreFile(const container::Vector<String>& storeFileInstructions) : m_instructions(storeFileInstructions) {}

bool StoreFile::uploadImages(const String&, const String&, String&, String&, const String&) { return false; }

PostcardServe::PostcardServe(const container::Vector<String>& postcardServeInstructions)
    : m_instructions(postcardServeInstructions) {}

bool PostcardServe::runPostcardServe(const String&, const String&, const String&, const String&, const String&,
                                     const String&, const String&, bool, bool) {
    return false;
}
