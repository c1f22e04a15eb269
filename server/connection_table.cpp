// connection_table.cpp: the counts and the idle list under one lock; members are called only
// after it is released, since they post to their own threads.
#include "server/connection_table.hpp"

namespace inkworm::rank {

// Admission counts each connection in total and per address and hands out a Slot, which shares one
// Entry with the table's lists. Under pressure an idle entry gives up its counted place early but
// stays in all_ until its Slot is destroyed, so draining still reaches it. The table must outlive
// its Slots.
struct ConnectionTable::Slot::Entry {
    std::string address;
    std::weak_ptr<Member> member;
    bool released = false;  // its place given up (closed for room, or gone)
    bool idle = false;
    std::list<std::shared_ptr<Entry>>::iterator idleAt;
    std::list<std::shared_ptr<Entry>>::iterator allAt;
};

ConnectionTable::Slot::Slot(ConnectionTable& table, std::shared_ptr<Entry> entry)
    : table_(table), entry_(std::move(entry)) {}

ConnectionTable::Slot::~Slot() {
    std::lock_guard lock(table_.mutex_);
    table_.Release(*entry_);
    table_.all_.erase(entry_->allAt);
}

// Until this is called, eviction would free the place with no member to close, and DrainAll would
// skip the entry.
void ConnectionTable::Slot::Join(std::weak_ptr<Member> member) {
    std::lock_guard lock(table_.mutex_);
    entry_->member = std::move(member);
}

void ConnectionTable::Slot::SetIdle(bool idle) {
    std::lock_guard lock(table_.mutex_);
    // An evicted entry must not rejoin idle_, and a repeated call must not erase idleAt twice.
    if (entry_->released || entry_->idle == idle) return;
    entry_->idle = idle;
    if (idle)
        entry_->idleAt = table_.idle_.insert(table_.idle_.end(), entry_);
    else
        table_.idle_.erase(entry_->idleAt);
}

void ConnectionTable::Release(Slot::Entry& entry) {
    // Eviction and ~Slot can both release one entry; the counts must drop once.
    if (entry.released) return;
    entry.released = true;
    if (entry.idle) idle_.erase(entry.idleAt);
    entry.idle = false;
    --open_;
    auto it = perAddress_.find(entry.address);
    if (--it->second == 0) perAddress_.erase(it);
}

std::shared_ptr<ConnectionTable::Member> ConnectionTable::TakeLongestIdle() {
    while (!idle_.empty()) {
        auto entry = idle_.front();
        Release(*entry);
        if (auto member = entry->member.lock()) return member;
    }
    return nullptr;
}

std::unique_ptr<ConnectionTable::Slot> ConnectionTable::Admit(const std::string& address,
                                                              Refusal& refusal) {
    refusal = Refusal::None;
    std::shared_ptr<Member> closing;
    std::unique_ptr<Slot> slot;
    {
        std::lock_guard lock(mutex_);
        auto& mine = perAddress_[address];
        if (mine >= limits_.perAddress) {
            if (mine == 0) perAddress_.erase(address);
            refusal = Refusal::AddressFull;
            return nullptr;
        }
        // With the default limits, an eviction at 875 open leaves 874 and the newcomer makes 875
        // again; with none idle the count climbs until 1000 refuses.
        if (open_ >= limits_.highWater) closing = TakeLongestIdle();
        if (open_ >= limits_.total) {
            if (mine == 0) perAddress_.erase(address);
            refusal = Refusal::Full;
            return nullptr;
        }
        ++mine;
        ++open_;
        auto entry = std::make_shared<Slot::Entry>();
        entry->address = address;
        entry->allAt = all_.insert(all_.end(), entry);
        slot.reset(new Slot(*this, std::move(entry)));
    }
    if (closing) closing->CloseIdle();
    return slot;
}

void ConnectionTable::DrainAll() {
    std::vector<std::shared_ptr<Member>> members;
    {
        // The strong references outlive the lock in the vector: a member destroyed under it could
        // run ~Slot, which locks mutex_ again.
        std::lock_guard lock(mutex_);
        for (const auto& entry : all_)
            if (auto member = entry->member.lock()) members.push_back(std::move(member));
    }
    for (auto& member : members) member->Drain();
}

// Evicted connections that are still closing are not counted.
std::size_t ConnectionTable::open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace inkworm::rank
