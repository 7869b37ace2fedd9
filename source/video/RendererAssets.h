#pragma once
// The renderer's asset managers as managers of the asset database's lists:
// the texture manager reads "textures" and the 2D billboard manager
// "billboards". The program calls registerAssetManagers once at start-up.

namespace video {

void registerAssetManagers();

}  // namespace video
