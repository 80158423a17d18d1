#!/usr/bin/python3
"""The peer of Frame/mesh1m: the same 1,000,000-facet torus drawn by VTK through Mesa's
software OpenGL (llvmpipe), offscreen at 800 x 600, back faces culled, depth buffer on, the
camera turning a step every frame and every frame read back into memory. Prints the median
milliseconds per frame (and the spread) of 20 frames.

    build/bench/write_torus_stl /tmp/torus.stl
    taskset -c 0,1 bench/software_gl.py /tmp/torus.stl

llvmpipe gets as many threads as the process may use cores (LP_NUM_THREADS, unless already
set), so under taskset it works on the same cores a Veltra benchmark would. Debian's VTK draws
through GLX only: without a DISPLAY the script starts Xvfb on the first free display from
--display (default 2000) and ends it afterwards; the offscreen frames never reach that server.
Needs python3-vtk9 (Debian); without it the script says so and exits with status 0.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def free_display(first):
    for n in range(first, first + 100):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise SystemExit("no free X display between :%d and :%d" % (first, first + 99))


def start_xvfb(first):
    n = free_display(first)
    server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            break
        time.sleep(0.05)
    os.environ["DISPLAY"] = f":{n}"
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stl", help="the torus as bench/write_torus_stl writes it")
    parser.add_argument("--frames", type=int, default=20)
    parser.add_argument("--display", type=int, default=2000,
                        help="first X display to try when there is none (default 2000)")
    args = parser.parse_args()

    cores = len(os.sched_getaffinity(0))
    os.environ.setdefault("LP_NUM_THREADS", str(cores))
    os.environ.setdefault("GALLIUM_DRIVER", "llvmpipe")
    try:
        import vtk  # noqa: imported after the environment above is set for Mesa
    except ImportError:
        print("software_gl: python3-vtk9 is not installed; nothing measured")
        return 0

    server = start_xvfb(args.display) if not os.environ.get("DISPLAY") else None
    try:
        return measure(vtk, args, cores)
    finally:
        if server is not None:  # after the window is gone, so its connection ends first
            server.terminate()
            server.wait()


def measure(vtk, args, cores):
    reader = vtk.vtkSTLReader()
    reader.SetFileName(args.stl)
    reader.Update()
    mesh = reader.GetOutput()
    if mesh.GetNumberOfCells() == 0:
        raise SystemExit("software_gl: no facets in " + args.stl)

    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(mesh)
    mapper.ScalarVisibilityOff()
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    actor.GetProperty().BackfaceCullingOn()
    actor.GetProperty().SetColor(0.2, 0.8, 0.9)

    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(0, 0, 0)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(800, 600)
    window.AddRenderer(renderer)
    renderer.ResetCamera()
    window.Render()  # the first frame uploads the mesh; it is not timed
    caps = window.ReportCapabilities()
    gl = next((l.split(":", 1)[-1].split("=", 1)[-1].strip() for l in caps.splitlines()
               if "renderer string" in l), "unknown")

    pixels = vtk.vtkUnsignedCharArray()
    camera = renderer.GetActiveCamera()
    times = []
    for _ in range(args.frames):
        start = time.perf_counter()
        camera.Azimuth(1.0)
        camera.Elevation(0.5)
        camera.OrthogonalizeViewUp()
        window.Render()
        window.GetRGBACharPixelData(0, 0, 799, 599, 0, pixels)  # the frame read back
        times.append((time.perf_counter() - start) * 1000.0)
    print(f"software_gl: {mesh.GetNumberOfCells()} facets, 800 x 600, renderer {gl}, "
          f"LP_NUM_THREADS={os.environ['LP_NUM_THREADS']} on {cores} cores")
    print(f"software_gl: {statistics.median(times):.1f} ms per frame (median of {len(times)}; "
          f"min {min(times):.1f}, max {max(times):.1f})")
    window.Finalize()  # the context goes before the X server does
    return 0


if __name__ == "__main__":
    sys.exit(main())
