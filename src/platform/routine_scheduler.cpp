#include "platform/routine_scheduler.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/free_slots.h"

namespace wh {

RoutineScheduler::~RoutineScheduler() { stop_all(); }

RoutineScheduler::Slot* RoutineScheduler::find(RoutineId id)
{
    if (id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    return s.generation == id.generation && s.coroutine ? &s : nullptr;
}

void RoutineScheduler::start(Routine routine, Component& owner)
{
    if (!routine.valid()) return;
    if (!owner.active()) {
        engine_.log().error(std::string(owner.type_name()) +
                            ": a routine was started while its object is inactive; it does not run");
        return;
    }
    const std::uint32_t index = take_slot(slots_, free_);
    Slot& slot = slots_[index];
    slot.coroutine = routine.release();
    slot.owner = &owner;
    slot.owner_handle = owner.handle();
    slot.running = false;
    slot.stop_requested = false;
    ++live_;
    const RoutineId id{index, slot.generation};

    auto remember = [&](Component& c) {
        auto& list = c.routines_;
        if (list.size() >= 16 && (list.size() & (list.size() - 1)) == 0)
            std::erase_if(list, [&](RoutineId r) { return find(r) == nullptr; });
        list.push_back(id);
    };
    remember(owner);
    const Handle builder = slot.coroutine.promise().builder;
    if (builder && builder != owner.handle())
        if (auto* b = static_cast<Component*>(HandleTable::resolve(builder))) remember(*b);

    step(id);
}

void RoutineScheduler::step(RoutineId id)
{
    Slot* slot = find(id);
    if (slot == nullptr) {
        --stale_waits_;  // the wait of a routine stopped while it waited
        return;
    }
    Component* owner = slot->owner;
    auto coroutine = slot->coroutine;
    slot->running = true;
    coroutine.resume();
    slot = &slots_[id.slot];  // a routine started inside the step may have grown the table
    slot->running = false;

    auto& promise = coroutine.promise();
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        free_slot(id.slot);
        try {
            std::rethrow_exception(error);
        } catch (const ContentError& e) {
            // The owner's memory outlives the frame even if the step destroyed it.
            engine_.report(e, *owner, "routine");
        }
        return;
    }
    if (slot->stop_requested || coroutine.done()) {
        free_slot(id.slot);
        return;
    }
    schedule(id, promise.wait);
}

void RoutineScheduler::schedule(RoutineId id, const WaitRequest& wait)
{
    const bool game = wait.kind == WaitKind::game;
    const double now = game ? engine_.game_time() : engine_.real_time();
    (game ? game_waits_ : real_waits_).push(now + std::max(0.0, wait.seconds), engine_.frame_count(), id);
}

void RoutineScheduler::resume_from(TimerQueue<RoutineId>& waits, double now)
{
    // step() skips a routine stopped while it waited.
    waits.run_due(now, engine_.frame_count(), [&](RoutineId id) { step(id); });
}

void RoutineScheduler::resume_due()
{
    // Waits left by stopped routines are skipped as they come due; once they outnumber the
    // routines still running (many stopped at once), they are swept out in one pass instead.
    if (stale_waits_ > live_ + stale_slack) {
        if (live_ == 0) {
            game_waits_.clear();
            real_waits_.clear();
        } else {
            const auto stale = [&](RoutineId id) { return find(id) == nullptr; };
            game_waits_.remove_if(stale);
            real_waits_.remove_if(stale);
        }
        stale_waits_ = 0;
    }
    resume_from(game_waits_, engine_.game_time());
    resume_from(real_waits_, engine_.real_time());
}

void RoutineScheduler::free_slot(std::uint32_t index)
{
    Slot& slot = slots_[index];
    if (!slot.coroutine) return;
    auto coroutine = std::exchange(slot.coroutine, {});
    slot.owner = nullptr;
    slot.owner_handle = {};
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --live_;
    coroutine.destroy();
}

void RoutineScheduler::stop(std::uint32_t index)
{
    Slot& slot = slots_[index];
    if (slot.running) {
        slot.stop_requested = true;
        return;
    }
    free_slot(index);
    ++stale_waits_;  // a routine not running is waiting: its wait stays queued
}

void RoutineScheduler::stop_for(Component& component, bool built_too)
{
    // In place, keeping the list's memory: what survives moves to the front. Index loops: a
    // routine's frame, destroyed here, runs destructors that could start routines.
    auto& ids = component.routines_;
    const std::size_t count = ids.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineId id = ids[i];
        Slot* slot = find(id);
        if (slot == nullptr) continue;
        if (slot->owner != &component && !built_too) {
            ids[kept++] = id;  // built here, running elsewhere: it goes on
            continue;
        }
        stop(id.slot);
    }
    // Started while stopping: they stay.
    const auto first = ids.begin();
    ids.erase(first + static_cast<std::ptrdiff_t>(kept), first + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::stop_all()
{
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].coroutine) stop(i);
}

}  // namespace wh
