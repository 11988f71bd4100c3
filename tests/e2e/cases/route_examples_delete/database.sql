-- The saved route home of the route examples, deleted by the case.
INSERT INTO Routes VALUES('home','KTRI KCLT KATL','2026-11-09 10:20:00');
