#include "terrain/SurfLine.h"

#include <algorithm>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/ArrayForm.h"
#include "misc/Log.h"
#include "scene/ChildEntries.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace terrain {

namespace {

const char16_t* const SURF_READER = u"terrain::SurfLine::read";

struct SurfKeys {
    Symbol renderPass{u"renderPass"};
    Symbol loop{u"loop"};
    Symbol inner{u"inner"};
    Symbol outer{u"outer"};
};

const SurfKeys& surfKeys() {
    static const SurfKeys k;
    return k;
}

// The points of an array key into `points`; false (one log line, `points`
// untouched) when an element is no point of three numbers.
bool readPoints(const bang::Dictionary& dictionary, Symbol key, std::vector<math::Vector3D>& points) {
    bang::Array elements;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, elements, SURF_READER)) return false;
    std::vector<math::Vector3D> read(elements.size());
    for (unsigned i = 0; i < elements.size(); ++i) {
        const String problem = math::numberArrayProblem(elements.get(i), 3);
        if (problem.numChars() > 0) {
            logReportf(u"%s: \"%s\" point %u: %s; the line is left as it was", SURF_READER, key.text(), i,
                       problem.text());
            return false;
        }
        bang::tokenToVector3D(elements.get(i), read[i], SURF_READER);
    }
    points.swap(read);
    return true;
}

void writePoints(bang::Dictionary& dictionary, Symbol key, const std::vector<math::Vector3D>& points) {
    if (points.empty()) return;
    bang::Array elements;
    for (const math::Vector3D& point : points) {
        bang::Token token;
        bang::vector3DToToken(point, token);
        elements.append(token);
    }
    dictionary.insert(key, bang::Token(elements));
}

}  // namespace

SurfLoop::~SurfLoop() { releaseVertexBuffer(); }

void SurfLoop::read(const bang::Dictionary& dictionary) {
    readPoints(dictionary, surfKeys().inner, m_inner);
    readPoints(dictionary, surfKeys().outer, m_outer);
    computeLengths();
    if (m_inner.size() != m_outer.size())
        logReportf(u"%s: a surf loop of %u inner and %u outer points is drawn with %u", SURF_READER,
                   static_cast<unsigned>(m_inner.size()), static_cast<unsigned>(m_outer.size()), pointCount());
}

void SurfLoop::write(bang::Dictionary& dictionary) const {
    writePoints(dictionary, surfKeys().inner, m_inner);
    writePoints(dictionary, surfKeys().outer, m_outer);
}

void SurfLoop::setPoints(const std::vector<math::Vector3D>& inner, const std::vector<math::Vector3D>& outer) {
    m_inner = inner;
    m_outer = outer;
    computeLengths();
}

void SurfLoop::computeLengths() {
    const std::size_t n = m_outer.size();
    m_lengths.resize(n);
    for (std::size_t i = 0; i < n; ++i) m_lengths[i] = (m_outer[(i + 1) % n] - m_outer[i]).length();
}

std::uint32_t SurfLoop::pointCount() const {
    return static_cast<std::uint32_t>(std::min({m_inner.size(), m_outer.size(), m_lengths.size()}));
}

video::VertexBuffer* SurfLoop::makeVertexBuffer(std::uint32_t count) {
    releaseVertexBuffer();
    m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    return m_vertexBuffer;
}

void SurfLoop::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

SurfLine::~SurfLine() { m_loops.deleteAllValues(); }

void SurfLine::read(Database* database, const bang::Dictionary& dictionary) {
    bang::Dictionary pass;
    if (bang::lookup(dictionary, surfKeys().renderPass, bang::TYPE_DICT, pass, SURF_READER))
        m_renderPass.read(database, pass);
    container::Vector<SurfLoop*> loops;
    const bool present = scene::readDictionaryList(dictionary, surfKeys().loop, SURF_READER,
                                                   [&loops](const bang::Dictionary& entry) {
                                                       auto* loop = new SurfLoop();
                                                       loop->read(entry);
                                                       loops.put(loop);
                                                   });
    if (!present) return;
    deleteLoops();
    for (SurfLoop* loop : loops) m_loops.put(loop);
}

void SurfLine::write(bang::Dictionary& dictionary) const {
    bang::Dictionary pass;
    m_renderPass.write(pass);
    if (!pass.isEmpty()) dictionary.insert(surfKeys().renderPass, bang::Token(pass));
    scene::writeDictionaryList(m_loops, surfKeys().loop, dictionary);
}

}  // namespace terrain
