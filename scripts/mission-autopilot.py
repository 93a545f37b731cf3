#!/usr/bin/env python3
"""Numbered missions played headless by keys, as a new player would: the fly-in watched
(or skipped), the officer walked to the car with the arrow keys, E to get in, then the
accelerator held and the car steered with Left and Right along the roads to the mission's
gates and its finish; at a fire, the water view (V), the turret turned and raised with the
arrows and F held. No `place`: only keys, clicks and reads of the game's state.

  scripts/mission-autopilot.py margins BINARY [--cautious] [--seed N] [MISSION ...]
      One JSON line per mission (the countdown, the road driven, the seconds spent
      walking, driving and spraying, and the seconds left at the finish), then the
      smallest and largest margin per kind of mission. --cautious drives no faster than
      40 km/h and takes corners at 22 km/h (else 75 and 32).
  scripts/mission-autopilot.py session BINARY OUTDIR [--seed N]
      A new player's session from a fresh data directory: the garage, MISSIONS, and
      missions 1 to 4 one after the other (the fly-in watched on 1 and 3, skipped with
      Space on 2 and 4), with screenshots in OUTDIR.

Needs python3 and its standard library only."""
import heapq
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CAR = 'Cars/test/PoliceCar1'


# --- The city's roads, from its layout ------------------------------------------------

def load_roads():
    with open(os.path.join(HERE, '..', 'data', 'city', 'city.json')) as f:
        c = json.load(f)
    pitch = c['blocks']['size'] + c['road']['width']
    roads = [pitch * i for i in range(max(c['blocks']['columns'], c['blocks']['rows']) + 1)]
    motorway_z = -(c['motorway']['gap'] + c['motorway']['width'] * 0.5)
    return pitch, roads, motorway_z


PITCH, ROADS, MOTORWAY_Z = load_roads()


def yaw_of(v):
    return math.degrees(math.atan2(v[0], v[1]))


def wrap(a):
    while a > 180: a -= 360
    while a < -180: a += 360
    return a


def between(v):
    lo = max([r for r in ROADS if r <= v] or [ROADS[0]])
    hi = min([r for r in ROADS if r >= v] or [ROADS[-1]])
    return lo, hi


def segment(p):
    """The crossings at both ends of the road a point (x, z) is on, and the point on it."""
    x, z = p
    if abs(z - MOTORWAY_Z) < 12:
        lo, hi = between(x)
        return [(lo, MOTORWAY_Z), (hi, MOTORWAY_Z)], (x, MOTORWAY_Z)
    rx, rz = min(ROADS, key=lambda r: abs(r - x)), min(ROADS, key=lambda r: abs(r - z))
    if abs(x - rx) <= abs(z - rz):
        lo, hi = between(z)
        return [(rx, lo), (rx, hi)], (rx, z)
    lo, hi = between(x)
    return [(lo, rz), (hi, rz)], (x, rz)


def neighbours(n):
    x, z = n
    out = [(x + dx, z) for dx in (-PITCH, PITCH) if x + dx in ROADS]
    if z == MOTORWAY_Z:
        return out + [(x, ROADS[0])]
    out += [(x, z + dz) for dz in (-PITCH, PITCH) if z + dz in ROADS]
    if z == ROADS[0]: out.append((x, MOTORWAY_Z))  # the north-south roads run down to it
    return out


def direction(a, b):
    return round(yaw_of((b[0] - a[0], b[1] - a[1])) / 90) % 4


def plan(start, heading_yaw, goal, turn_cost=60.0):
    """The way along the roads, as points, from a start on a road to a goal on a road, with
    as few turns as it can (a turn costs `turn_cost` metres), leaving along the heading."""
    snodes, sproj = segment(start)
    gnodes, gproj = segment(goal)
    d = lambda a, b: math.hypot(a[0] - b[0], a[1] - b[1])
    h0 = round(heading_yaw / 90) % 4
    if set(snodes) == set(gnodes) and (d(sproj, gproj) < 1 or direction(sproj, gproj) == h0):
        return [gproj]
    open_ = []
    for n in snodes:
        dirn = h0 if d(sproj, n) < 0.5 else direction(sproj, n)
        heapq.heappush(open_, (d(sproj, n) + (0 if dirn == h0 else 400), n, dirn, (n,)))
    seen = set()
    while open_:
        cost, n, dirn, path = heapq.heappop(open_)
        if (n, dirn) in seen: continue
        seen.add((n, dirn))
        if n in gnodes: return list(path) + [gproj]
        for m in neighbours(n):
            nd = direction(n, m)
            if (nd - dirn) % 4 == 2: continue  # no U-turns
            heapq.heappush(open_, (cost + d(n, m) + (turn_cost if nd != dirn else 0), m, nd, path + (m,)))
    return [gproj]


# --- The game, through its automation script on stdin ---------------------------------

class Game:
    def __init__(self, binary, seed=1):
        self.data_dir = tempfile.mkdtemp(prefix='pc-autopilot-')
        self.p = subprocess.Popen([binary, '--headless', '--seed', str(seed), '--frame-time', '0.02',
                                   '--data-dir', self.data_dir, '--script', '-', '--quiet'],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def cmd(self, line):
        self.p.stdin.write(line + '\n')
        self.p.stdin.flush()
        out = self.p.stdout.readline()
        if not out: raise RuntimeError('the game ended at: ' + line)
        return json.loads(out)

    def comp(self, path, typ):
        for c in self.cmd('query ' + path).get('components', []):
            if c['type'] == typ: return c
        return None

    def quit(self):
        try:
            self.cmd('quit')
        except (RuntimeError, BrokenPipeError):
            pass
        self.p.wait(timeout=60)


def pos(q):
    return (q['position'][0], q['position'][2])


class Player:
    """Keys held as a player holds them; the car and the officer read back."""

    def __init__(self, game, max_kmh=75.0, corner_kmh=32.0):
        self.g, self.keys = game, set()
        self.max_kmh, self.corner_kmh = max_kmh, corner_kmh
        self.odometer, self._last = 0.0, None

    def key(self, name, down):
        if down and name not in self.keys:
            self.g.cmd('key down ' + name); self.keys.add(name)
        elif not down and name in self.keys:
            self.g.cmd('key up ' + name); self.keys.discard(name)

    def release(self):
        for k in list(self.keys): self.key(k, False)

    def tap(self, name):
        self.g.cmd('key down ' + name); self.g.cmd('step 1'); self.g.cmd('key up ' + name); self.g.cmd('step 1')

    def car(self):
        q = self.g.cmd('query ' + CAR)
        speed = next(c['speedKmh'] for c in q['components'] if c['type'] == 'CarController')
        p = pos(q)
        if self._last is not None: self.odometer += math.dist(p, self._last)
        self._last = p
        return p, q['rotation'][1], speed

    def walk_to_car(self, timeout=30.0):
        """Arrow keys towards the driver's door (the walking view looks along the car at
        the start: Up walks that way) until GET IN shows, then E. Seconds taken."""
        t = 0.0
        (cx, cz), cyaw, _ = self.car()
        f = (math.sin(math.radians(cyaw)), math.cos(math.radians(cyaw)))
        r = (f[1], -f[0])
        while t < timeout and not self.g.comp('Karakter', 'KarakterTrigger')['boardButton']:
            px, pz = pos(self.g.cmd('query Karakter'))
            dx, dz = cx - r[0] * 1.6 - px, cz - r[1] * 1.6 - pz
            a, b = dx * f[0] + dz * f[1], dx * r[0] + dz * r[1]
            self.key('Up', a > 0.4); self.key('Down', a < -0.4)
            self.key('Right', b > 0.4); self.key('Left', b < -0.4)
            self.g.cmd('advance 0.1'); t += 0.1
        self.release()
        for _ in range(3):  # a press can be missed: press again
            self.g.cmd('step 1'); self.tap('E'); self.g.cmd('advance 0.3'); t += 0.34
            kt = self.g.comp('Karakter', 'KarakterTrigger')
            if kt is None or kt['inCar']: break
        self.car(); self.odometer = 0.0
        return t

    def drive(self, points, done, timeout=150.0, tick=0.1):
        """Up held and Left/Right steering along `points` until done(); seconds taken."""
        t, i = 0.0, 0
        while t < timeout and not done():
            (x, z), yaw, v = self.car()
            while i < len(points) - 1 and math.hypot(points[i][0] - x, points[i][1] - z) < 9.0: i += 1
            tx, tz = points[i]
            e = wrap(yaw_of((tx - x, tz - z)) - yaw)
            dead = 2.5 if abs(e) < 20 else 0.0
            self.key('Right', e > dead); self.key('Left', e < -dead)
            corner = i < len(points) - 1 and math.hypot(tx - x, tz - z) < 10 + v * 0.55
            limit = self.corner_kmh if (corner or abs(e) > 35) else self.max_kmh
            self.key('Up', v < limit); self.key('Down', v > limit + 8)
            self.g.cmd('advance %g' % tick); t += tick
        self.release()
        return t

    def stop(self):
        self.key('Up', False)
        for _ in range(60):
            if abs(self.car()[2]) < 1.0: break
            self.key('Down', True); self.g.cmd('advance 0.1')
        self.key('Down', False)
        self.g.cmd('step 2')

    def put_out(self, tick=lambda: None, timeout=90.0):
        """Stops, opens the water view, and sprays the nearest burning wreck, trying one
        elevation after another until the water takes its health down. Seconds taken."""
        jet = CAR + '/SuAt/Jet'
        self.stop()
        self.tap('V')
        t, pitches, pi, window, window_hp, target = 0.0, [-2, 2, -6, 6, -10, 10, 14, -14, 18], 0, 0.0, None, None
        while t < timeout:
            tick()
            su = self.g.comp(jet, 'SuFirlat')
            if su is None or su['spotsLeft'] == 0: break
            hp = [su.get('FireHP'), su.get('FireHP2'), su.get('FireHP3'), su.get('FireHP4')]
            spots = []
            for k in range(1, 5):
                q = self.g.cmd('query FireNew/Spot%d' % k)
                if q.get('found') and q.get('active') and hp[k - 1]: spots.append((k, pos(q)))
            if not spots:  # every wreck out: wait for the last to go
                self.key('F', False); self.g.cmd('advance 0.2'); t += 0.2
                continue
            self.key('F', True)
            (cx, cz), cyaw, _ = self.car()
            k, (sx, sz) = min(spots, key=lambda s: math.hypot(s[1][0] - cx, s[1][1] - cz))
            if k != target: target, window, window_hp = k, 0.0, hp[k - 1]
            wc = self.g.comp(CAR + '/SuAt', 'WaterCannon')
            ey = max(-120, min(120, wrap(yaw_of((sx - cx, sz - cz)) - cyaw))) - wc['yaw']
            ep = pitches[pi % len(pitches)] - wc['pitch']
            if abs(ey) < 3 and abs(ep) < 2:
                window += 0.04
                if window >= 0.5:
                    if window_hp - hp[k - 1] < 10: pi += 1  # few hits: another elevation
                    window, window_hp = 0.0, hp[k - 1]
            else:
                window, window_hp = 0.0, hp[k - 1]
            self.key('Right', ey > 1.5); self.key('Left', ey < -1.5)
            self.key('Up', ep > 0.8); self.key('Down', ep < -0.8)
            self.g.cmd('step 2'); t += 0.04
        self.release()
        self.g.cmd('click Canvas1/Driving/WaterCannon/WaterOff'); self.g.cmd('step 2')
        return t


def play_current(g, p, mission, shot=lambda name: None):
    """Plays the mission the loaded scene holds, from its first frame after the fly-in."""
    level = 'Levels/Level%d' % mission
    fin = g.cmd('query %s/Finish' % level)
    last = {'left': None}

    def done():
        f = g.comp('%s/Finish' % level, 'FinishNew')
        end = f is None or f['hasTriggered'] or f['birKere'] or f['isTimeOver']
        if not end: last['left'] = f['remainingTime']
        return end

    walk = p.walk_to_car()
    shot('3_in_car')
    drive = spray = 0.0
    fire = g.cmd('query FireNew')
    if fire.get('found'):
        fp = pos(fire)
        (cx, cz), cy, _ = p.car()
        drive += p.drive(plan((cx, cz), cy, pos(fin)), lambda: done() or math.dist(p.car()[0], fp) < 16.0)
        shot('4_at_the_fire')
        spray = p.put_out(tick=done)
        g.cmd('step 5')
        shot('5_fire_out')
    for leg in range(10):
        if done(): break
        run = g.comp('%s/CheckpointRun' % level, 'CheckpointRun')
        target = pos(g.cmd('query ' + run['next'])) if run and run['next'] else pos(fin)
        passed = run['gatesPassed'] if run else 0
        (cx, cz), cy, _ = p.car()
        drive += p.drive(plan((cx, cz), cy, target), lambda: done() or (
            run is not None and g.comp('%s/CheckpointRun' % level, 'CheckpointRun')['gatesPassed'] != passed))
        if run and not done(): shot('6_gate%d' % (passed + 1))
    f = g.comp('%s/Finish' % level, 'FinishNew')
    return dict(won=bool(f and (f['hasTriggered'] or f['birKere'])), walk=round(walk, 1),
                drive=round(drive, 1), spray=round(spray, 1), road=round(p.odometer),
                left=round(last['left'], 1) if last['left'] is not None else None)


KINDS = {0: 'checkpoint', 1: 'plain', 2: 'fire'}


def margins(binary, missions, cautious, seed):
    by_kind = {}
    for n in missions:
        g = Game(binary, seed)
        g.cmd('store set StartGO int 2'); g.cmd('store set Levels int %d' % n)
        g.cmd('load Oyun'); g.cmd('step 1')
        countdown = g.comp('Levels/Level%d/Finish' % n, 'FinishNew')['remainingTime']
        g.cmd('advance 10.2')  # the fly-in, watched to its end
        p = Player(g, *((40.0, 22.0) if cautious else (75.0, 32.0)))
        r = dict(mission=n, kind=KINDS[n % 3], countdown=round(countdown, 1), **play_current(g, p, n))
        g.quit()
        print(json.dumps(r), flush=True)
        by_kind.setdefault(r['kind'], []).append(r['left'] if r['won'] else -1.0)
    for kind, lefts in sorted(by_kind.items()):
        print(json.dumps(dict(kind=kind, missions=len(lefts), least_left=min(lefts), most_left=max(lefts))))


def session(binary, outdir, seed):
    os.makedirs(outdir, exist_ok=True)
    g = Game(binary, seed)
    g.cmd('wait scene Garage 10'); g.cmd('advance 0.5')
    g.cmd('screenshot %s/0_garage.png' % outdir)
    g.cmd('click GarageCanvas/Missions')
    for mission in (1, 2, 3, 4):
        shot = lambda name, m=mission: g.cmd('screenshot %s/%d_%s.png' % (outdir, m, name))
        g.cmd('wait scene Oyun 20'); g.cmd('step 2')
        countdown = g.comp('Levels/Level%d/Finish' % mission, 'FinishNew')['remainingTime']
        g.cmd('advance 2'); shot('1_flyin')
        p = Player(g)
        if mission % 2 == 0:
            p.tap('Space')  # skipped
        else:
            g.cmd('advance 8.2')  # watched to its end
        shot('2_after_flyin')
        r = dict(mission=mission, countdown=round(countdown, 1), **play_current(g, p, mission, shot))
        g.cmd('advance 1.6'); shot('7_finish')
        for key in ('Levels', 'coin', 'Checkpoint'): r[key] = g.cmd('store get ' + key).get('value')
        r['label'] = g.cmd('query Canvas1/MissionText').get('text')
        r['finishScreen'] = g.cmd('query Screens/FinishScreen').get('active', False)
        r['timeOver'] = g.cmd('query Screens/TimeOver').get('active', False)
        print(json.dumps(r), flush=True)
        if mission < 4: g.cmd('click Screens/FinishScreen/Box/NextMission')
    g.quit()


def main(argv):
    if len(argv) < 3 or argv[1] not in ('margins', 'session'):
        print(__doc__); return 2
    seed = 1
    if '--seed' in argv:
        i = argv.index('--seed'); seed = int(argv[i + 1]); del argv[i:i + 2]
    if argv[1] == 'session':
        session(argv[2], argv[3] if len(argv) > 3 else 'mission-session', seed)
        return 0
    cautious = '--cautious' in argv
    missions = [int(a) for a in argv[3:] if not a.startswith('--')] or list(range(1, 25))
    margins(argv[2], missions, cautious, seed)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
