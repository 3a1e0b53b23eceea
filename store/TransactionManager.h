#pragma once
// TransactionManager: the scene component that chooses the store platform. Every start of one
// (the scene that holds it loaded again, say) builds a new Android platform, which starts its
// own store initialisation, and puts it in the static Instance(), replacing any earlier one; the
// static value outlives the component. Instance() is none until a manager has started.
//
// The species-to-rarity table is designer data: set it before the start, or it is read from its
// asset (an unreadable asset is logged and leaves the table empty, so no egg-chance boost sells).

#include <memory>
#include <optional>

#include "core/assets/AlienRarityStorage.h"
#include "engine/Component.h"
#include "store/TransactionPlatform.h"

namespace vxc {

class TransactionManager : public engine::Component {
public:
    static const std::shared_ptr<TransactionPlatform>& Instance();
    // For a build that uses another platform, and for tests (none forgets it).
    static void SetInstance(std::shared_ptr<TransactionPlatform> platform);

    void SetAlienRarityStorage(AlienRarityStorage storage) { _alienRarityStorage = std::move(storage); }

protected:
    void Start() override;

private:
    std::optional<AlienRarityStorage> _alienRarityStorage;
};

}  // namespace vxc
