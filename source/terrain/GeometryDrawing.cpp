// Connects the canvas to the device drawing of the terrain, surf lines,
// decorations, meshes and waves, which is defined with those types.

#include "video/DirectXCanvas.h"

namespace video {

void DirectXCanvas::installGeometryDrawing() {
    s_geometryDrawing.forTerrainGrid = &DirectXCanvas::drawTerrainGrid;
    s_geometryDrawing.forSurfLine = &DirectXCanvas::drawSurfLine;
    s_geometryDrawing.forDecoration = &DirectXCanvas::drawDecoration;
    s_geometryDrawing.forMesh = &DirectXCanvas::drawMesh;
    s_geometryDrawing.forWaves = &DirectXCanvas::drawWaves;
}

}  // namespace video
