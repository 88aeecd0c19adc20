#!/usr/bin/env python3
"""The PostgreSQL server stopped and started again under a running toffola-server: how fast
saves fail while it is away and how soon they succeed once it is back. Run by hand:

    bench/server/pg_restart.py [--server build/release/server/toffola-server] [--pg-bin DIR]

Starts a cluster of its own in a temporary folder (as the postgres user when run as root),
four players saving in a loop (a new connection a request, as a worst case), stops the cluster
for 3 s, starts it again, and prints per phase the saves, failures, their replies and latency."""
import argparse, glob, hashlib, os, re, shutil, subprocess, tempfile, threading, time
import urllib.error, urllib.parse, urllib.request

parser = argparse.ArgumentParser()
parser.add_argument('--server', default='build/release/server/toffola-server')
parser.add_argument('--pg-bin', default=(sorted(glob.glob('/usr/lib/postgresql/*/bin')) or [''])[-1])
args = parser.parse_args()

folder = tempfile.mkdtemp(prefix='toffola-pg-restart-')
os.chmod(folder, 0o755)
os.makedirs(folder + '/pg')
as_pg = ['runuser', '-u', 'postgres', '--'] if os.geteuid() == 0 else []
if as_pg:
    shutil.chown(folder, 'postgres'); shutil.chown(folder + '/pg', 'postgres')

def pg(*words):
    subprocess.run(as_pg + [args.pg_bin + '/' + words[0], *words[1:]], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

port = 20000 + os.getpid() % 20000
def start():
    pg('pg_ctl', '-D', folder + '/pg', '-w', '-l', folder + '/pg.log', '-o',
       f'-p {port} -k {folder} -c listen_addresses=127.0.0.1 -c fsync=off', 'start')

pg('initdb', '-D', folder + '/pg', '-U', 'toffola', '--auth=trust')
start()
server = subprocess.Popen([args.server, '--port', '0', '--data-dir', folder + '/data', '--db',
                           f'postgresql://toffola@127.0.0.1:{port}/postgres', '--rate-limit', '0'],
                          stdout=subprocess.PIPE, stderr=open(folder + '/server.log', 'w'), text=True)
server_port = int(re.search(r':(\d+)', server.stdout.readline()).group(1))
sign = lambda subject: hashlib.md5((subject + '482917').encode()).hexdigest()

def post(script, fields):
    began = time.monotonic()
    try:
        body = urllib.request.urlopen(f'http://127.0.0.1:{server_port}/{script}',
                                      urllib.parse.urlencode(fields).encode(), timeout=30).read().decode()
    except urllib.error.HTTPError as e:
        body = e.read().decode()
    except Exception as e:
        body = '<' + type(e).__name__ + '>'
    return body, (time.monotonic() - began) * 1000

players = []
for i in range(4):
    name, password = f'player{i}', 'pass-word1'
    post('kt_Register.php', dict(name=name, nick=name, password=password, kills=0, deaths=1, score=0,
                                 coins=0, email='none', multiemail=1, emailVerification=1,
                                 uIP='127.0.0.1', hash=sign(name + password)))
    players.append((name, post('kt_Login.php', dict(name=name, password=password))[0].split('|')[15]))

log, stopping, phase = [], False, ['up']
def saver(name, session):
    value = 0
    while not stopping:
        value += 1
        body, ms = post('kt_DataBase.php', dict(kills=value, deaths=value, score=0, Life=5,
                                                CheckMessage=0, name=name, typ=1, hash=sign(name),
                                                session=session))
        log.append((phase[0], body, ms, time.monotonic()))

threads = [threading.Thread(target=saver, args=p) for p in players]
for t in threads: t.start()
time.sleep(3)
phase[0] = 'down'; t0 = time.monotonic()
pg('pg_ctl', '-D', folder + '/pg', '-m', 'fast', '-w', 'stop'); t1 = time.monotonic()
time.sleep(3)
phase[0] = 'starting'; start(); t2 = time.monotonic(); phase[0] = 'back'
time.sleep(3)
stopping = True
for t in threads: t.join()

def pct(values, p):
    return sorted(values)[min(len(values) - 1, int(len(values) * p))] if values else float('nan')
for name in ['up', 'down', 'starting', 'back']:
    rows = [r for r in log if r[0] == name]
    ok = [r[2] for r in rows if r[1] == 'success']; failed = [r for r in rows if r[1] != 'success']
    print(f"{name:9} saves {len(rows):6} ok {len(ok):6} (p50/p99 {pct(ok, .5):.2f}/{pct(ok, .99):.2f} ms) "
          f"failed {len(failed):5} (p50/p99/max {pct([r[2] for r in failed], .5):.2f}/"
          f"{pct([r[2] for r in failed], .99):.2f}/{max([r[2] for r in failed], default=float('nan')):.2f} ms) "
          f"replies {sorted(set(r[1] for r in failed))}")
back = [r for r in log if r[0] == 'back']
first = next((r for r in back if r[1] == 'success'), None)
print(f'stop took {t1 - t0:.2f} s, start {t2 - t1:.2f} s; after the start {sum(r[1] != "success" for r in back)} '
      f'failures, the first success {(first[3] - t2) * 1000 if first else -1:.1f} ms after it returned')
server.terminate()
print('server exit status', server.wait())
pg('pg_ctl', '-D', folder + '/pg', '-m', 'immediate', 'stop')
shutil.rmtree(folder, ignore_errors=True)
