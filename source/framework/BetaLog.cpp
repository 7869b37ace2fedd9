/*
 * Keeps one lazily made BetaLog whose events are appended, in display form, to a file that is
 * opened on the first enabled event. The file stays open and is flushed after each event until
 * upload closes it and starts the uploader with the documents folder; a later event reopens it in
 * append mode. destroyInstance deletes the log, and its destructor closes any file still open.
 */
#include "framework/BetaLog.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "file/XFile.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "windows/Programs.h"

namespace {

// Null until instance() first runs and again after destroyInstance, so the next instance() makes a
// fresh, disabled log.
BetaLog* s_betaLog = nullptr;

}  // namespace

BetaLog* BetaLog::instance() {
    if (!s_betaLog) s_betaLog = new BetaLog();
    return s_betaLog;
}

void BetaLog::destroyInstance() {
    delete s_betaLog;
    s_betaLog = nullptr;
}

BetaLog::~BetaLog() {
    if (m_file) file::close(m_file);
}

String BetaLog::filePath() {
    Framework* framework = Framework::instance();
    if (!framework) return String();
    const String folder = framework->documentsFolderOrDefault();
    if (folder.numChars() == 0) return String();
    return folder + u"/beta.txt";
}

void BetaLog::addEvent(Symbol name, const bang::Token& data) {
    if (!m_enabled) return;

    static const Symbol TIME(u"time");
    static const Symbol EVENT(u"event");
    static const Symbol DATA(u"data");
    bang::Dictionary event;
    event.insert(TIME, bang::Token(Framework::exists() ? Framework::instance()->time() : 0.0f));
    event.insert(EVENT, bang::Token(name));
    // An empty-symbol data token means no data, so the key is left out rather than written.
    if (!(data.type() == bang::TYPE_SYMBOL && data.symbol() == Symbol::empty())) event.insert(DATA, data);

    if (!m_file) {
        const String path = filePath();
        // Without a framework or a documents folder the event is dropped; the next event tries to
        // open the file again.
        if (path.numChars() == 0) return;
        m_file = file::open(path, String(u"a"));
        if (!m_file) return;
    }
    const std::string text = bang::Token(event).toDisplayString().toUtf8();
    std::fputs(text.c_str(), m_file);
    std::fflush(m_file);
}

void BetaLog::logEvent(const String& name, const String& data) {
    addEvent(Symbol(name.text()), bang::Token(data));
    logReportf(u"%s: %s\n", name.text(), data.text());
}

void BetaLog::upload() {
    if (!m_enabled) return;
    if (m_file) {
        file::close(m_file);
        m_file = nullptr;
    }
    Database* database = Database::defaultDatabase();
    Framework* framework = Framework::instance();
    if (!database || !framework) return;

    String program = database->path() + u"/dr.exe";
    string::replace(program, u'/', u'\\');
    String documents = framework->documentsFolderOrDefault();
    string::replace(documents, u'/', u'\\');
    container::Vector<String> arguments;
    arguments.put(String(u"/cgi-bin/") + framework->applicationName());
    arguments.put(String(u"\"") + documents + u"\"");
    arguments.put(String(u"beta.txt"));
    // The game does not wait for the uploader, nor mind whether it started.
    windows::startProgram(program, arguments);
}
