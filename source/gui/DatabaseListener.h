#pragma once
// GUI::DatabaseListener: six notifications about the asset database, which
// widgets receive and pass down their trees. Nothing sends them yet; every
// notification does nothing here.

#include <cstdint>

namespace GUI {

class DatabaseListener {
public:
    DatabaseListener() = default;
    virtual ~DatabaseListener() = default;

    virtual void databaseNotice1(std::int32_t, std::int32_t) {}
    virtual void databaseNotice2(std::int32_t) {}
    virtual void databaseNotice3(std::int32_t, std::int32_t, std::int32_t) {}
    virtual void databaseNotice4(std::int32_t, std::int32_t, std::int32_t) {}
    virtual void databaseNotice5(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    virtual void databaseNotice6(std::int32_t, std::int32_t) {}
};

}  // namespace GUI
