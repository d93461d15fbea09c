#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"

namespace dr {

/// One kind of pooled object: its template and how many copies are made in advance.
struct ObjectPoolEntry {
    TemplateRef Prefab;
    int Count = 0;
};

/// The object pool of the race scenes. An object's type name is its name, always the name of
/// the template it was copied from.
class ObjectPool : public Behaviour {
public:
    /// The pool that became active last.
    static ObjectPool* instance;

    std::vector<ObjectPoolEntry> Entries;
    /// Idle objects, one list per entry, in entry order.
    std::vector<std::vector<Ref<SceneObject>>> Pool;
    /// Holds the idle objects.
    Ref<SceneObject> ContainerObject;

    /// Puts an object back: deactivated, under the container, at the end of its entry's list.
    /// An object whose name matches no entry is left as it is.
    void PoolObject(SceneObject& obj);
    /// The first idle object of the type (detached, still inactive), else a new copy of the
    /// template unless `onlyPooled`; none when no entry has that type.
    SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
};

}  // namespace dr
