// connection_table.hpp: the open connections, counted in all and per remote address, so one
// address cannot take every slot; near the bound the longest-idle connection is closed to make
// room, before anyone is refused. Thread-safe: sessions on every serving thread share it.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace inkworm::rank {

class ConnectionTable {
  public:
    // What the table may ask of a connection, from any thread.
    class Member {
      public:
        virtual ~Member() = default;
        // Close if still waiting for a request; else finish the one in hand and close after.
        virtual void CloseIdle() = 0;
        // The server is stopping: the same, and no further request is read.
        virtual void Drain() = 0;
    };

    struct Limits {
        std::size_t total = 1000;
        std::size_t perAddress = 64;
        // From this many open connections on, each newcomer closes the longest-idle one.
        std::size_t highWater = 875;
    };

    // A place in the table, held by a connection for its life; gives it back when destroyed.
    class Slot {
      public:
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        // Called when the connection starts or stops waiting for a request.
        void SetIdle(bool idle);
        void Join(std::weak_ptr<Member> member);

      private:
        friend class ConnectionTable;
        struct Entry;
        Slot(ConnectionTable& table, std::shared_ptr<Entry> entry);
        ConnectionTable& table_;
        std::shared_ptr<Entry> entry_;
    };

    enum class Refusal { None, AddressFull, Full };

    explicit ConnectionTable(Limits limits) : limits_(limits) {}
    const Limits& limits() const { return limits_; }

    // A slot for a new connection from `address`, or none with the reason. Near the bound the
    // longest-idle connection is asked to close (it gives its place up at once).
    std::unique_ptr<Slot> Admit(const std::string& address, Refusal& refusal);
    // Every open connection is asked to drain.
    void DrainAll();
    std::size_t open() const;

  private:
    void Release(Slot::Entry& entry);
    std::shared_ptr<Member> TakeLongestIdle();

    Limits limits_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> perAddress_;
    std::list<std::shared_ptr<Slot::Entry>> idle_;  // longest idle first
    std::list<std::shared_ptr<Slot::Entry>> all_;
};

}  // namespace inkworm::rank
