/*
 * Keeps ready-made scene objects for reuse, matched to their entry by name. OnCreated fills the
 * idle lists with copies of each template; GetObjectForType takes from the front of a list and
 * PoolObject adds at the back, so the longest idle object goes out first.
 */
#include "Utility/ObjectPool.h"

#include "platform/Engine.h"

namespace dr {

ObjectPool* ObjectPool::instance = nullptr;

void ObjectPool::OnEnabled() { instance = this; }

void ObjectPool::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void ObjectPool::OnCreated() {
    ContainerObject = &engine().CreateObject("ObjectPool");
    // Pool[i] belongs to Entries[i], so entries without a template still get an empty list to keep
    // the indices in step.
    Pool.assign(Entries.size(), {});
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        const ObjectPoolEntry& entry = Entries[i];
        if (!entry.Prefab) continue;
        // A negative count would turn into a huge size in the cast; as zero it reserves nothing,
        // and the loop below makes no copies.
        Pool[i].reserve(static_cast<std::size_t>(std::max(entry.Count, 0)));
        for (int n = 0; n < entry.Count; ++n) {
            SceneObject& copy = engine().Instantiate(*entry.Prefab, {}, 0);
            // The name must be set before PoolObject, which finds the list by it.
            copy.name = entry.Prefab->name;
            PoolObject(copy);
        }
    }
}

void ObjectPool::PoolObject(SceneObject& obj) {
    for (std::size_t i = 0; i < Entries.size() && i < Pool.size(); ++i) {
        if (!Entries[i].Prefab || Entries[i].Prefab->name != obj.name) continue;
        obj.SetActive(false);
        obj.SetParent(ContainerObject.Get());
        Pool[i].push_back(&obj);
        // When two entries share a template name, objects go to the first one's list.
        return;
    }
}

SceneObject* ObjectPool::GetObjectForType(std::string_view objectType, bool onlyPooled) {
    for (std::size_t i = 0; i < Entries.size() && i < Pool.size(); ++i) {
        if (!Entries[i].Prefab || Entries[i].Prefab->name != objectType) continue;
        auto& idle = Pool[i];
        // Objects destroyed while idle (they went with their scene) are dropped on the way.
        while (!idle.empty() && !idle.front()) idle.erase(idle.begin());
        if (!idle.empty()) {
            SceneObject* obj = idle.front().Get();
            idle.erase(idle.begin());
            obj->SetParent(nullptr);
            return obj;
        }
        if (!onlyPooled) {
            SceneObject& copy = engine().Instantiate(*Entries[i].Prefab, {}, 0);
            copy.name = Entries[i].Prefab->name;
            return &copy;
        }
    }
    return nullptr;
}

}  // namespace dr
